/*
 * Draws anti-aliased shapes, glyph sprites and short texts into a texture's bytes. Most shapes
 * hand paint a bounding box and a function giving the coverage at a pixel's centre, and paint
 * sends what is covered to blend. A polyline gathers the coverage of its pieces first and blends
 * once at the end. Boxes are clipped to the canvas before blending, because blend itself does no
 * bounds check. The canvas is held by reference, so it must outlive the painter.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Sprite.h"
#include "engine/render/GlyphSprites.h"

using engine::Color;
using engine::distanceToSegment;
using engine::Vec2;

namespace {

// Coverage of a pixel whose centre lies DISTANCE inside an edge (negative: outside).
float edge(float distance) { return std::clamp(distance + 0.5f, 0.0f, 1.0f); }

}  // namespace

// Visits the box widened by a pixel on each side, since a soft edge reaches half a pixel beyond
// the shape, and clipped to the canvas. A box wholly outside gives an empty loop.
template <class Shade>
void Painter::paint(Vec2 min, Vec2 max, Color color, Shade shade) {
  const int x0 = std::max(0, static_cast<int>(std::floor(min.x)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(min.y)) - 1);
  const int x1 = std::min(canvas_.width() - 1, static_cast<int>(std::ceil(max.x)) + 1);
  const int y1 = std::min(canvas_.height() - 1, static_cast<int>(std::ceil(max.y)) + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Pixel (x, y) is sampled at its centre, hence the added halves; shapes given in whole pixel
      // coordinates refer to pixel corners.
      const float coverage = shade(Vec2{x + 0.5f, y + 0.5f});
      if (coverage > 0) blend(x, y, color, coverage);
    }
}

// Lays the colour over the pixel with weight alpha times coverage: white at alpha 1 and coverage
// 0.5 over opaque black gives mid grey, still opaque. On a transparent pixel the stored colour
// comes out already multiplied by its alpha. The caller must keep x and y inside the canvas.
void Painter::blend(int x, int y, Color color, float coverage) {
  uint8_t* pixel = canvas_.bytes() + (static_cast<size_t>(y) * canvas_.width() + x) * 4;
  const float a = color.a * coverage;
  const float source[] = {color.r, color.g, color.b};
  for (int c = 0; c < 3; ++c)
    pixel[c] =
        engine::Texture::toByte(source[c] * a + engine::Texture::toFloat(pixel[c]) * (1 - a));
  pixel[3] = engine::Texture::toByte(a + engine::Texture::toFloat(pixel[3]) * (1 - a));
}

// Coverage falls from 1 to 0 across one pixel at the rim: with radius 5 it is 1 up to 4.5 from the
// centre, 0.5 at 5 and 0 from 5.5.
void Painter::disc(Vec2 centre, float radius, Color color) {
  const Vec2 reach{radius, radius};
  paint(centre - reach, centre + reach, color,
        [&](Vec2 p) { return edge(radius - (p - centre).length()); });
}

void Painter::ring(Vec2 centre, float radius, float thickness, Color color) {
  const Vec2 reach{radius, radius};
  paint(centre - reach, centre + reach, color, [&](Vec2 p) {
    const float d = (p - centre).length();
    // The smaller of "inside the outer rim" and "outside the inner rim". The thickness grows
    // inwards, so radius 10 and thickness 3 paint from 7 to 10.
    return std::min(edge(radius - d), edge(d - (radius - thickness)));
  });
}

void Painter::line(Vec2 a, Vec2 b, float width, Color color) {
  const float half = width / 2;
  const Vec2 min{std::min(a.x, b.x) - half, std::min(a.y, b.y) - half};
  const Vec2 max{std::max(a.x, b.x) + half, std::max(a.y, b.y) + half};
  // Coverage depends on the distance to the segment, not to the endless line, which is what rounds
  // the ends.
  paint(min, max, color, [&](Vec2 p) { return edge(half - distanceToSegment(p, a, b)); });
}

void Painter::polyline(const std::vector<Vec2>& points, float width, Color color, bool closed) {
  if (points.empty()) return;
  // Each piece's coverage is kept at its largest and blended once, so the
  // joints do not darken where pieces overlap.
  std::vector<float> coverage(static_cast<size_t>(canvas_.width()) * canvas_.height(), 0);
  const float half = width / 2;
  // The painted area starts inside out, with its low side above its high side, and grows with each
  // piece, so the last loop visits just the part of the canvas the pieces touched.
  int x0 = canvas_.width(), y0 = canvas_.height(), x1 = -1, y1 = -1;
  const auto piece = [&](Vec2 a, Vec2 b) {
    const int left = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - half)) - 1);
    const int bottom = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - half)) - 1);
    const int right =
        std::min(canvas_.width() - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + half)) + 1);
    const int top =
        std::min(canvas_.height() - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + half)) + 1);
    for (int y = bottom; y <= top; ++y)
      for (int x = left; x <= right; ++x) {
        float& c = coverage[static_cast<size_t>(y) * canvas_.width() + x];
        c = std::max(c, edge(half - distanceToSegment(Vec2{x + 0.5f, y + 0.5f}, a, b)));
      }
    x0 = std::min(x0, left), y0 = std::min(y0, bottom), x1 = std::max(x1, right),
    y1 = std::max(y1, top);
  };
  // The first point goes in as a piece of no length, so that a list of one point still leaves a
  // dot. The next piece covers it again without harm, as the larger coverage is kept.
  piece(points.front(), points.front());
  for (size_t i = 1; i < points.size(); ++i) piece(points[i - 1], points[i]);
  // With two points the closing piece would only retrace the first one, so it takes three.
  if (closed && points.size() > 2) piece(points.back(), points.front());
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float c = coverage[static_cast<size_t>(y) * canvas_.width() + x];
      if (c > 0) blend(x, y, color, c);
    }
}

void Painter::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
  // Swapping two corners makes the order counter-clockwise, so that the inside lies to the left of
  // all three sides and their distances come out positive there.
  if (cross(b - a, c - a) < 0) std::swap(b, c);
  const Vec2 min{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y})};
  const Vec2 max{std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})};
  const auto inside = [](Vec2 p, Vec2 from, Vec2 to) {
    const Vec2 side = to - from;
    // The cross product divided by the side's length is the signed distance from the side, in
    // pixels, as edge expects.
    return cross(side, p - from) / side.length();
  };
  paint(min, max, color, [&](Vec2 p) {
    // The nearest side decides; a point beyond any side has a negative smallest distance.
    return edge(std::min({inside(p, a, b), inside(p, b, c), inside(p, c, a)}));
  });
}

void Painter::sprite(const engine::Sprite& sprite, Vec2 corner, float scale, Color color) {
  const engine::Texture& texture = *sprite.texture();
  const engine::Sprite::PixelRect& rect = sprite.rect();
  const Vec2 max =
      corner + Vec2{static_cast<float>(rect.width), static_cast<float>(rect.height)} * scale;
  paint(corner, max, color, [&](Vec2 p) {
    // Maps the picture's pixel back to the sprite pixel under it without smoothing: at scale 2, a
    // point 5 to the right of the corner reads sprite column 2.
    const int x = static_cast<int>(std::floor((p.x - corner.x) / scale));
    const int y = static_cast<int>(std::floor((p.y - corner.y) / scale));
    // paint also asks for pixels just outside the box, and there the index would land on whatever
    // lies beside this sprite in its texture.
    if (x < 0 || y < 0 || x >= rect.width || y >= rect.height) return 0.0f;
    const size_t pixel = static_cast<size_t>(rect.y + y) * texture.width() + (rect.x + x);
    return engine::Texture::toFloat(texture.bytes()[pixel * 4 + 3]);
  });
}

// Goes over the text twice: first to sum the advances, so the pen can start half the width left of
// the centre, then to draw. Characters are taken byte by byte, so a character of several bytes
// would count as several glyphs.
float Painter::text(const std::string& text, Vec2 centre, int pixelSize, Color color) {
  engine::GlyphSprites& glyphs = engine::GlyphSprites::shared();
  float width = 0;
  for (const char c : text)
    width += glyphs.glyph("latin-bold", static_cast<unsigned char>(c), pixelSize)->glyphBox.x;
  // The figures' height sits on the centre: cap height is about 0.7 of the size.
  float pen = centre.x - width / 2;
  // With y up the baseline lies below the centre: 7 pixels for a size of 20.
  const float baseline = centre.y - pixelSize * 0.35f;
  for (const char c : text) {
    const auto glyph = glyphs.glyph("latin-bold", static_cast<unsigned char>(c), pixelSize);
    // A glyph no wider than one pixel is not drawn, but the pen still moves on by its advance.
    if (glyph->rect().width > 1) sprite(*glyph, Vec2{pen, baseline} + glyph->inkOffset, 1, color);
    pen += glyph->glyphBox.x;
  }
  return width;
}
