#include "app/writing/StrokePath.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

namespace {

constexpr int kSubdivisions = 16;  // polyline points per spline segment

float distance(Vec2 a, Vec2 b) { return (b - a).length(); }

// The centripetal Catmull-Rom segment from P1 to P2 at t in 0..1 (Barry and
// Goldman's pyramid, knots spaced by the square root of the chord length).
Vec2 catmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  const auto knot = [](Vec2 a, Vec2 b) { return std::max(std::sqrt(distance(a, b)), 1e-4f); };
  const float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
  const float u = t1 + (t2 - t1) * t;
  const auto mix = [u](Vec2 a, Vec2 b, float ta, float tb) {
    return a * ((tb - u) / (tb - ta)) + b * ((u - ta) / (tb - ta));
  };
  const Vec2 a1 = mix(p0, p1, t0, t1), a2 = mix(p1, p2, t1, t2), a3 = mix(p2, p3, t2, t3);
  const Vec2 b1 = mix(a1, a2, t0, t2), b2 = mix(a2, a3, t1, t3);
  return mix(b1, b2, t1, t2);
}

}  // namespace

StrokePath::StrokePath(const std::vector<Vec2>& points) {
  // A point given twice in a row ends one smooth piece and starts the next.
  std::vector<Vec2> piece;
  for (size_t i = 0; i < points.size(); ++i) {
    if (!piece.empty() && points[i] == piece.back()) {
      addPiece(piece);
      piece = {points[i]};
      continue;
    }
    piece.push_back(points[i]);
  }
  addPiece(piece);
  if (polyline_.empty()) polyline_.push_back({0, 0});
  lengths_.assign(1, 0);
  for (size_t i = 1; i < polyline_.size(); ++i)
    lengths_.push_back(lengths_.back() + distance(polyline_[i - 1], polyline_[i]));
}

void StrokePath::addPiece(const std::vector<Vec2>& piece) {
  if (piece.empty()) return;
  if (polyline_.empty() || polyline_.back() != piece.front()) polyline_.push_back(piece.front());
  if (piece.size() < 2) return;
  // The ends are mirrored, so the curve leaves and reaches them straight on.
  const auto point = [&](long i) {
    const long last = static_cast<long>(piece.size()) - 1;
    if (i < 0) return piece[0] * 2 - piece[1];
    if (i > last) return piece[last] * 2 - piece[last - 1];
    return piece[i];
  };
  for (long i = 0; i + 1 < static_cast<long>(piece.size()); ++i)
    for (int step = 1; step <= kSubdivisions; ++step)
      polyline_.push_back(catmullRom(point(i - 1), point(i), point(i + 1), point(i + 2),
                                     static_cast<float>(step) / kSubdivisions));
}

size_t StrokePath::segmentAt(float along) const {
  // The segment [i, i + 1] that holds ALONG.
  const auto after = std::upper_bound(lengths_.begin(), lengths_.end(), along);
  const size_t index = static_cast<size_t>(std::max<long>(0, after - lengths_.begin() - 1));
  return std::min(index, polyline_.size() >= 2 ? polyline_.size() - 2 : 0);
}

Vec2 StrokePath::at(float along) const {
  if (polyline_.size() < 2) return polyline_.front();
  along = std::clamp(along, 0.0f, length());
  const size_t i = segmentAt(along);
  const float span = lengths_[i + 1] - lengths_[i];
  const float t = span > 0 ? (along - lengths_[i]) / span : 0;
  return lerp(polyline_[i], polyline_[i + 1], t);
}

Vec2 StrokePath::directionAt(float along) const {
  if (polyline_.size() < 2 || length() <= 0) return {1, 0};
  // Over a short stretch either side, so polyline kinks do not show.
  const float reach = std::min(4.0f, length() / 2);
  const float from = std::clamp(along - reach, 0.0f, length() - 2 * reach);
  const Vec2 d = at(from + 2 * reach) - at(from);
  const float size = d.length();
  return size > 0 ? d * (1 / size) : Vec2{1, 0};
}

std::vector<float> StrokePath::stations(float spacing) const {
  if (length() <= 0 || spacing <= 0) return {0};
  const int gaps = std::max(1, static_cast<int>(std::lround(length() / spacing)));
  std::vector<float> distances;
  for (int i = 0; i <= gaps; ++i) distances.push_back(length() * i / gaps);
  return distances;
}
