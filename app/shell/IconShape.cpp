#include "app/shell/IconShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/gfx/Texture.h"

using engine::Vec2;

IconShape IconShape::box(Vec2 min, Vec2 max, float radius) {
  return IconShape([=](Vec2 p) {
    if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y) return false;
    // Within RADIUS of a corner, only what the corner's circle covers.
    const float dx = std::max({min.x + radius - p.x, p.x - (max.x - radius), 0.0f});
    const float dy = std::max({min.y + radius - p.y, p.y - (max.y - radius), 0.0f});
    return dx * dx + dy * dy <= radius * radius;
  });
}

IconShape IconShape::disc(Vec2 centre, float radius) { return ring(centre, 0, radius); }

IconShape IconShape::ring(Vec2 centre, float inner, float outer) {
  return IconShape([=](Vec2 p) {
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    const float r2 = dx * dx + dy * dy;
    return r2 >= inner * inner && r2 <= outer * outer;
  });
}

IconShape IconShape::line(Vec2 a, Vec2 b, float halfWidth) {
  return IconShape([=](Vec2 p) {
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float length2 = vx * vx + vy * vy;
    const float t =
        length2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / length2, 0.0f, 1.0f) : 0;
    const float dx = p.x - (a.x + t * vx), dy = p.y - (a.y + t * vy);
    return dx * dx + dy * dy <= halfWidth * halfWidth;
  });
}

IconShape IconShape::polygon(std::vector<Vec2> corners) {
  return IconShape([corners = std::move(corners)](Vec2 p) {
    // Even-odd rule: a ray to the right crosses the edges an odd number of times.
    bool inside = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const Vec2 a = corners[i], b = corners[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
        inside = !inside;
    }
    return inside;
  });
}

IconShape IconShape::star(Vec2 centre, float outer, float inner) {
  std::vector<Vec2> corners;
  for (int i = 0; i < 10; ++i) {
    const float angle = std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
    const float radius = i % 2 == 0 ? outer : inner;
    corners.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return polygon(std::move(corners));
}

IconShape IconShape::operator|(const IconShape& other) const {
  return IconShape([a = inside_, b = other.inside_](Vec2 p) { return a(p) || b(p); });
}

IconShape IconShape::operator-(const IconShape& other) const {
  return IconShape([a = inside_, b = other.inside_](Vec2 p) { return a(p) && !b(p); });
}

IconShape IconShape::operator&(const IconShape& other) const {
  return IconShape([a = inside_, b = other.inside_](Vec2 p) { return a(p) && b(p); });
}

IconShape IconShape::rotated(float degrees, Vec2 centre) const {
  const float radians = -degrees * std::numbers::pi_v<float> / 180;  // the point turns back
  const float c = std::cos(radians), s = std::sin(radians);
  return IconShape([inside = inside_, centre, c, s](Vec2 p) {
    const float x = p.x - centre.x, y = p.y - centre.y;
    return inside({centre.x + x * c - y * s, centre.y + x * s + y * c});
  });
}

std::shared_ptr<engine::Texture> IconShape::draw(int pixels) const {
  constexpr int kSamples = 4;  // per side of a pixel that an edge crosses
  const auto at = [&](float x, float y) { return inside_({x / pixels, y / pixels}); };
  // The corners of every pixel first: a pixel whose four corners agree is taken
  // as wholly in or out, and only the others are sampled finely.
  const int side = pixels + 1;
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
      if (agreeing % 4 != 0) {
        int inside = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx)
            inside += at(px + (sx + 0.5f) / kSamples, py + (sy + 0.5f) / kSamples);
        coverage = static_cast<float>(inside) / (kSamples * kSamples);
      }
      colors.push_back({1, 1, 1, coverage});
    }
  auto texture = std::make_shared<engine::Texture>(pixels, pixels, engine::Color{1, 1, 1, 0});
  texture->setPixels(colors);
  return texture;
}
