/*
 * Describes shapes as yes-or-no tests on points and turns them into textures. Each factory pairs a
 * test with a bounding box, and each operator wraps copies of its operands in a new test with a
 * box worked out from theirs, so a shape owns all it needs. contains asks the box first, so a box
 * must never be smaller than its shape, or parts of the shape vanish. draw is where the tests are
 * finally run, over a grid of points.
 */
#include "app/shell/IconShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/gfx/Texture.h"

using engine::Vec2;
using Bounds = IconShape::Bounds;

namespace {

// Far wider than the rounding of any test inside a shape, far narrower than
// a pixel of the largest icon.
constexpr float kSlack = 1e-3f;

Bounds around(Vec2 min, Vec2 max, float margin = 0) {
  const float out = margin + kSlack;
  return {{min.x - out, min.y - out}, {max.x + out, max.y + out}};
}

// An empty list leaves min above max, a box that holds no point, so a polygon without corners is
// simply empty.
Bounds around(const std::vector<Vec2>& points) {
  constexpr float kFar = std::numeric_limits<float>::infinity();
  Vec2 min{kFar, kFar}, max{-kFar, -kFar};
  for (const Vec2 p : points) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  return around(min, max);
}

// Keeps infinite boxes out of the arithmetic in rotated, where infinity times zero would give NaN.
bool isFinite(const Bounds& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) &&
         std::isfinite(b.max.y);
}

}  // namespace

Bounds Bounds::everywhere() {
  constexpr float kFar = std::numeric_limits<float>::infinity();
  return {{-kFar, -kFar}, {kFar, kFar}};
}

IconShape IconShape::nothing() {
  // The inverted box holds no point and is neutral in a union: min and max then pick the other
  // shape's values, so building up from nothing() costs no width.
  constexpr float kFar = std::numeric_limits<float>::infinity();
  return IconShape([](Vec2) { return false; }, Bounds{{kFar, kFar}, {-kFar, -kFar}});
}

IconShape IconShape::box(Vec2 min, Vec2 max, float radius) {
  return IconShape(
      [=](Vec2 p) {
        if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y) return false;
        // Within RADIUS of a corner, only what the corner's circle covers.
        const float dx = std::max({min.x + radius - p.x, p.x - (max.x - radius), 0.0f});
        // dx and dy are how far the point lies past the inner box, and zero between its sides.
        // With a box from 0 to 1 and radius 0.1, the point (0.05, 0.05) gives 0.005 against 0.01
        // and is in; (0.01, 0.01) gives 0.0162 and is out. With radius 0 both stay zero and the
        // plain box remains.
        const float dy = std::max({min.y + radius - p.y, p.y - (max.y - radius), 0.0f});
        return dx * dx + dy * dy <= radius * radius;
      },
      around(min, max));
}

// With an inner radius of 0 the ring's lower test holds for every point, which leaves a full disc.
IconShape IconShape::disc(Vec2 centre, float radius) { return ring(centre, 0, radius); }

IconShape IconShape::ring(Vec2 centre, float inner, float outer) {
  return IconShape(
      [=](Vec2 p) {
        const float dx = p.x - centre.x, dy = p.y - centre.y;
        const float r2 = dx * dx + dy * dy;
        return r2 >= inner * inner && r2 <= outer * outer;
      },
      around(centre, centre, outer));
}

IconShape IconShape::line(Vec2 a, Vec2 b, float halfWidth) {
  return IconShape(
      [=](Vec2 p) {
        const float vx = b.x - a.x, vy = b.y - a.y;
        const float length2 = vx * vx + vy * vy;
        // t is the place along the stroke nearest to the point, 0 at A and 1 at B. Clamping it is
        // what rounds the ends; when A and B coincide, t is 0 and the stroke becomes a disc.
        const float t =
            length2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / length2, 0.0f, 1.0f)
                        : 0;
        const float dx = p.x - (a.x + t * vx), dy = p.y - (a.y + t * vy);
        return dx * dx + dy * dy <= halfWidth * halfWidth;
      },
      around({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)},
             halfWidth));
}

IconShape IconShape::polygon(std::vector<Vec2> corners) {
  // Taken before the corners are moved into the test, which leaves the parameter emptied.
  const Bounds bounds = around(corners);
  return IconShape(
      [corners = std::move(corners)](Vec2 p) {
        // Even-odd rule: a ray to the right crosses the edges an odd number of times.
        bool inside = false;
        // j trails i by one and starts at the last corner, so the closing edge is tested as well.
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
          const Vec2 a = corners[i], b = corners[j];
          // Counting a corner as above only when its y is strictly greater gives a shared corner
          // to its edges consistently. A level edge fails the first test, so the division never
          // meets b.y equal to a.y.
          if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
        }
        return inside;
      },
      bounds);
}

IconShape IconShape::star(Vec2 centre, float outer, float inner) {
  std::vector<Vec2> corners;
  for (int i = 0; i < 10; ++i) {
    // Starts at 90 degrees, straight up, and steps by 36: even corners lie on the outer radius,
    // odd ones on the inner, five of each.
    const float angle = std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
    const float radius = i % 2 == 0 ? outer : inner;
    corners.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return polygon(std::move(corners));
}

IconShape IconShape::operator|(const IconShape& other) const {
  const Bounds either{
      {std::min(bounds_.min.x, other.bounds_.min.x), std::min(bounds_.min.y, other.bounds_.min.y)},
      {std::max(bounds_.max.x, other.bounds_.max.x), std::max(bounds_.max.y, other.bounds_.max.y)}};
  return IconShape([a = *this, b = other](Vec2 p) { return a.contains(p) || b.contains(p); },
                   either);
}

IconShape IconShape::operator-(const IconShape& other) const {
  // Taking points away cannot widen the shape, so its own box still bounds the result.
  return IconShape([a = *this, b = other](Vec2 p) { return a.contains(p) && !b.contains(p); },
                   bounds_);
}

IconShape IconShape::operator&(const IconShape& other) const {
  // Operands whose boxes do not meet give an inverted box, which refuses every point without
  // running either test.
  const Bounds both{
      {std::max(bounds_.min.x, other.bounds_.min.x), std::max(bounds_.min.y, other.bounds_.min.y)},
      {std::min(bounds_.max.x, other.bounds_.max.x), std::min(bounds_.max.y, other.bounds_.max.y)}};
  return IconShape([a = *this, b = other](Vec2 p) { return a.contains(p) && b.contains(p); }, both);
}

IconShape IconShape::rotated(float degrees, Vec2 centre) const {
  // The shape stays put and the asked point is turned the other way. For 90 degrees c is 0 and s
  // is -1, so a point 0.3 above the centre asks the original 0.3 to the right of it: what was at
  // the right now shows at the top.
  const float radians = -degrees * std::numbers::pi_v<float> / 180;  // the point turns back
  const float c = std::cos(radians), s = std::sin(radians);
  // The box's corners turned forward bound what they turn to.
  Bounds turned = Bounds::everywhere();
  if (isFinite(bounds_)) {
    std::vector<Vec2> corners;
    for (const Vec2 corner : {bounds_.min, Vec2{bounds_.max.x, bounds_.min.y}, bounds_.max,
                              Vec2{bounds_.min.x, bounds_.max.y}}) {
      const float x = corner.x - centre.x, y = corner.y - centre.y;
      // The inverse of the turn in the test below, with the signs of s swapped; the two must
      // change together.
      corners.push_back({centre.x + x * c + y * s, centre.y - x * s + y * c});
    }
    turned = around(corners);
  }
  return IconShape(
      [inner = *this, centre, c, s](Vec2 p) {
        const float x = p.x - centre.x, y = p.y - centre.y;
        return inner.contains({centre.x + x * c - y * s, centre.y + x * s + y * c});
      },
      turned);
}

std::shared_ptr<engine::Texture> IconShape::draw(int pixels) const {
  constexpr int kSamples = 4;  // per side of a pixel that an edge crosses
  // Pixel coordinates are divided by the size to reach the unit square, so row 0 is the shape's
  // bottom edge.
  const auto at = [&](float x, float y) { return contains({x / pixels, y / pixels}); };
  // The corners of every pixel first: a pixel whose four corners agree is taken
  // as wholly in or out, and only the others are sampled finely.
  const int side = pixels + 1;
  // A row of pixels has one more corner than pixels. Testing corners once and sharing them between
  // neighbours costs about one test per pixel instead of four.
  std::vector<char> corners(static_cast<size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      corners[static_cast<size_t>(y) * side + x] = at(static_cast<float>(x), static_cast<float>(y));
  std::vector<engine::Color> colors;
  colors.reserve(static_cast<size_t>(pixels) * pixels);
  for (int py = 0; py < pixels; ++py)
    for (int px = 0; px < pixels; ++px) {
      const size_t corner = static_cast<size_t>(py) * side + px;
      const int agreeing = corners[corner] + corners[corner + 1] + corners[corner + side] +
                           corners[corner + side + 1];
      float coverage = agreeing == 4 ? 1.0f : 0.0f;
      // The sum runs from 0 to 4, and the remainder is zero only when all four agree. For 1 to 3
      // the 16 samples decide, taken at 0.125, 0.375, 0.625 and 0.875 of the pixel each way: 6
      // inside give a coverage of 0.375.
      if (agreeing % 4 != 0) {
        int inside = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx)
            inside += at(px + (sx + 0.5f) / kSamples, py + (sy + 0.5f) / kSamples);
        coverage = static_cast<float>(inside) / (kSamples * kSamples);
      }
      // Only alpha carries the coverage; the colour stays white, so tinted edges do not darken.
      colors.push_back({1, 1, 1, coverage});
    }
  auto texture = std::make_shared<engine::Texture>(pixels, pixels, engine::Color{1, 1, 1, 0});
  texture->setPixels(colors);
  return texture;
}
