/*
 * Makes random finger traces along a stroke's way or on a dot, one point a frame.
 * TraceGenerator::line measures the way by distance with Way, then steps along it at a pace and
 * with a sideways stray that two Wanders vary smoothly. All randomness comes from the one engine
 * in random_, so a trace depends on the seed and on every draw made before it.
 */
#include "tools/strokes/TraceGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>

using engine::Vec2;

namespace {

constexpr float kTwoPi = 6.2831853f;

// A polyline walked by distance, continued straight on past both ends.
class Way {
 public:
  // Needs at least two points, which line() ensures by sending shorter ways to tap(). lengths_[i]
  // is the distance from the first point to points_[i].
  explicit Way(std::vector<Vec2> points) : points_(std::move(points)) {
    lengths_.push_back(0);
    for (size_t i = 1; i < points_.size(); ++i)
      lengths_.push_back(lengths_.back() + (points_[i] - points_[i - 1]).length());
  }

  float length() const { return lengths_.back(); }

  Vec2 at(float along) const {
    // ALONG is negative here, so adding the direction times it steps back from the start.
    if (along <= 0) return points_.front() + direction(0) * along;
    if (along >= length()) return points_.back() + direction(length()) * (along - length());
    const size_t i = segment(along);
    const float span = lengths_[i + 1] - lengths_[i];
    return lerp(points_[i], points_[i + 1], span > 0 ? (along - lengths_[i]) / span : 0);
  }

  // The way's direction there, over a short stretch so kinks do not show.
  Vec2 direction(float along) const {
    // The window is up to 12 long and is pushed inwards at the ends instead of cut: on a way of
    // 100, the direction at 0 is taken from 0 to 12. A way shorter than 12 uses its whole length.
    const float reach = std::min(6.0f, length() / 2);
    const float from = std::clamp(along - reach, 0.0f, length() - 2 * reach);
    const Vec2 d = inside(from + 2 * reach) - inside(from);
    const float size = d.length();
    return size > 0 ? d * (1 / size) : Vec2{1, 0};
  }

 private:
  Vec2 inside(float along) const {
    along = std::clamp(along, 0.0f, length());
    const size_t i = segment(along);
    const float span = lengths_[i + 1] - lengths_[i];
    return lerp(points_[i], points_[i + 1], span > 0 ? (along - lengths_[i]) / span : 0);
  }
  size_t segment(float along) const {
    // With lengths 0, 10, 25, a distance of 10 gives segment 1. At 25 the search would give 2,
    // which has no point after it, so the index is capped at 1.
    const auto after = std::upper_bound(lengths_.begin(), lengths_.end(), along);
    const long index = std::max<long>(0, after - lengths_.begin() - 1);
    return std::min<size_t>(static_cast<size_t>(index), points_.size() - 2);
  }

  std::vector<Vec2> points_;
  std::vector<float> lengths_;
};

// A smooth wander between -1 and 1: a few waves of different lengths along the
// way, weighted to sum to one.
struct Wander {
  std::array<float, 3> weight, wavelength, phase;
  float at(float along) const {
    float sum = 0;
    for (size_t k = 0; k < weight.size(); ++k)
      sum += weight[k] * std::sin(kTwoPi * along / wavelength[k] + phase[k]);
    return sum;
  }
};

}  // namespace

float TraceGenerator::uniform(float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(random_);
}

Vec2 TraceGenerator::displacement(const Options& options) {
  // Returns before any draw, so an undisplaced trace uses up no random numbers here.
  if (options.displacement <= 0) return {0, 0};
  const float angle = uniform(0, kTwoPi);
  const float distance = options.displacement * uniform(1, 1.5f);
  return Vec2{std::cos(angle), std::sin(angle)} * distance;
}

TraceGenerator::Trace TraceGenerator::line(const std::vector<Vec2>& points,
                                           const Options& options) {
  std::vector<Vec2> ordered = points;
  if (options.backwards) std::reverse(ordered.begin(), ordered.end());
  if (ordered.size() < 2) return tap(ordered.empty() ? Vec2{} : ordered.front(), options);
  const Way way(std::move(ordered));

  const auto wander = [this] {
    Wander w;
    float total = 0;
    for (size_t k = 0; k < w.weight.size(); ++k) {
      w.weight[k] = uniform(0.2f, 1);
      w.wavelength[k] = uniform(120, 700);
      w.phase[k] = uniform(0, kTwoPi);
      total += w.weight[k];
    }
    for (float& weight : w.weight) weight /= total;
    return w;
  };
  // The order of these draws is part of what a seed means; moving one changes every trace after
  // it.
  const Wander across = wander(), pace = wander();
  const float jitter = options.jitter;
  const float start = uniform(-jitter, jitter);
  const float end = way.length() + uniform(-jitter, jitter);
  const float speed = uniform(options.slowest, options.fastest);
  const Vec2 shift = displacement(options);

  Trace trace;
  const auto place = [&](float along) {
    const Vec2 d = way.direction(along);
    trace.points.push_back(way.at(along) + Vec2{-d.y, d.x} * (jitter * across.at(along)) + shift);
  };
  // The pace swings between half and one and a half times the speed, so 60 gives steps of 30 to
  // 90. The floor of 1 keeps the loop moving to its end.
  for (float along = start; along < end;
       along += std::max(1.0f, speed * (1 + 0.5f * pace.at(along))))
    place(along);
  // Places the end exactly, whatever the last step was, and gives the trace a point even if the
  // jitter put the start beyond the end.
  place(end);
  trace.restFrames = static_cast<int>(uniform(1, 5));
  return trace;
}

TraceGenerator::Trace TraceGenerator::tap(Vec2 dot, const Options& options) {
  // Braces evaluate from left to right, so x is drawn before y for a given seed.
  const Vec2 off{uniform(-options.jitter, options.jitter),
                 uniform(-options.jitter, options.jitter)};
  // From a press and release within one frame to a tenth of a second held.
  return {{dot + off + displacement(options)}, static_cast<int>(uniform(0, 7))};
}
