#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"

namespace engine {
class Sprite;
}  // namespace engine

// Smooth shapes painted over a picture, for the stroke previews. Points are in
// the picture's pixels, y up; colours blend over what is there.
class Painter {
 public:
  explicit Painter(engine::Texture& canvas) : canvas_(canvas) {}

  void disc(engine::Vec2 centre, float radius, engine::Color color);
  void ring(engine::Vec2 centre, float radius, float thickness, engine::Color color);
  // A line WIDTH wide with round ends.
  void line(engine::Vec2 a, engine::Vec2 b, float width, engine::Color color);
  void polyline(const std::vector<engine::Vec2>& points, float width, engine::Color color,
                bool closed = false);
  void triangle(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Color color);
  // A glyph sprite's coverage, tinted, with its lower-left corner at CORNER,
  // SCALE picture pixels per sprite pixel.
  void sprite(const engine::Sprite& sprite, engine::Vec2 corner, float scale, engine::Color color);
  // Latin text in the app's bold face, centred on CENTRE; its width.
  float text(const std::string& text, engine::Vec2 centre, int pixelSize, engine::Color color);

 private:
  // Calls SHADE(x, y) for each pixel of the box, which gives its coverage 0..1.
  template <class Shade>
  void paint(engine::Vec2 min, engine::Vec2 max, engine::Color color, Shade shade);
  void blend(int x, int y, engine::Color color, float coverage);

  engine::Texture& canvas_;
};
