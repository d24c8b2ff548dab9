#include "engine/render/PolygonClip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Four cuts of a convex polygon of four corners add at most four corners.
constexpr size_t kMaxCorners = 16;
// Half the area-times-side at which SDL's triangles go wrong.
constexpr double kSafeAreaTimesSide = double(1 << 27);

struct Polygon {
  std::array<SDL_Vertex, kMaxCorners> corners;
  size_t count = 0;
  void add(const SDL_Vertex& v) {
    if (count < kMaxCorners) corners[count++] = v;
  }
};

float along(float a, float b, float t) { return a + (b - a) * t; }

Uint8 along(Uint8 a, Uint8 b, float t) {
  return static_cast<Uint8>(std::lround(along(float(a), float(b), t)));
}

// The point of the edge A-B where the coordinate AXIS (0 x, 1 y) is LINE.
SDL_Vertex crossing(const SDL_Vertex& a, const SDL_Vertex& b, int axis, float line) {
  const float from = axis == 0 ? a.position.x : a.position.y;
  const float to = axis == 0 ? b.position.x : b.position.y;
  const float t = (line - from) / (to - from);
  SDL_Vertex v;
  v.position = {along(a.position.x, b.position.x, t), along(a.position.y, b.position.y, t)};
  (axis == 0 ? v.position.x : v.position.y) = line;
  v.tex_coord = {along(a.tex_coord.x, b.tex_coord.x, t), along(a.tex_coord.y, b.tex_coord.y, t)};
  v.color = {along(a.color.r, b.color.r, t), along(a.color.g, b.color.g, t),
             along(a.color.b, b.color.b, t), along(a.color.a, b.color.a, t)};
  return v;
}

// The part of IN on the side of LINE that KEEPLOW names (low: coordinate <= line).
Polygon cutAt(const Polygon& in, int axis, float line, bool keepLow) {
  Polygon out;
  auto inside = [&](const SDL_Vertex& v) {
    const float c = axis == 0 ? v.position.x : v.position.y;
    return keepLow ? c <= line : c >= line;
  };
  for (size_t i = 0; i < in.count; ++i) {
    const SDL_Vertex& a = in.corners[i];
    const SDL_Vertex& b = in.corners[(i + 1) % in.count];
    if (inside(a)) out.add(a);
    if (inside(a) != inside(b)) out.add(crossing(a, b, axis, line));
  }
  return out;
}

Polygon within(Polygon p, const SDL_FRect& r) {
  p = cutAt(p, 0, r.x, false);
  p = cutAt(p, 0, r.x + r.w, true);
  p = cutAt(p, 1, r.y, false);
  return cutAt(p, 1, r.y + r.h, true);
}

void appendFan(const Polygon& p, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
  if (p.count < 3) return;
  const int first = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), p.corners.begin(), p.corners.begin() + p.count);
  for (size_t i = 1; i + 1 < p.count; ++i) {
    indices.push_back(first);
    indices.push_back(first + static_cast<int>(i));
    indices.push_back(first + static_cast<int>(i) + 1);
  }
}

}  // namespace

float PolygonClip::cellFor(int textureSide) {
  // A part within a cell has at most the cell's area, and so has each of its triangles.
  return static_cast<float>(std::floor(std::sqrt(kSafeAreaTimesSide / std::max(1, textureSide))));
}

void PolygonClip::cut(std::span<const SDL_Vertex> polygon, const SDL_FRect& area, float cell,
                      std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
  Polygon whole;
  float left = area.x + area.w, right = area.x, top = area.y + area.h, bottom = area.y;
  for (const SDL_Vertex& v : polygon) {
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) return;
    whole.add(v);
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
    top = std::min(top, v.position.y);
    bottom = std::max(bottom, v.position.y);
  }
  const Polygon inside = within(whole, area);
  if (inside.count < 3) return;
  if (cell <= 0) {
    appendFan(inside, vertices, indices);
    return;
  }
  // Cells from the area's corner, over the polygon's bounds within it.
  const auto first = [cell](float from, float origin) {
    return std::max(0, static_cast<int>(std::floor((from - origin) / cell)));
  };
  const float rightEdge = std::min(right, area.x + area.w);
  const float bottomEdge = std::min(bottom, area.y + area.h);
  for (int row = first(top, area.y); area.y + row * cell < bottomEdge; ++row)
    for (int column = first(left, area.x); area.x + column * cell < rightEdge; ++column) {
      const SDL_FRect square{area.x + column * cell, area.y + row * cell, cell, cell};
      appendFan(within(inside, square), vertices, indices);
    }
}

}  // namespace engine
