#pragma once

#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

// Where a painting canvas lies on the screen and how screen pixels map onto its
// pixels, taken once from its rect: the lower-left and upper-right corners in
// world (screen) pixels, the on-screen size, and canvas pixels per screen pixel.
// Both painting surfaces (the brush canvas and the copy-reveal canvas) use it.
struct CanvasGeometry {
  struct Pixel {
    int x = 0;
    int y = 0;
    friend bool operator==(Pixel, Pixel) = default;
  };

  engine::Vec3 bottomLeft;
  engine::Vec3 topRight;
  int width = 0;  // on screen, rounded half to even
  int height = 0;
  int canvasWidth = 0;  // the texture: the rect's local size, cut toward zero
  int canvasHeight = 0;
  float scalerX = 0;
  float scalerY = 0;

  static CanvasGeometry measure(const engine::RectTransform& rect);

  // The canvas pixel under a screen point.
  Pixel convert(engine::Vec2 pointer) const;
  bool inBounds(Pixel p) const;

  // Cuts toward zero; values beyond int (or NaN) saturate instead of being undefined.
  static int towardZero(float value);
  // Nearest integer, a value exactly halfway going to the even neighbour.
  static int nearestEven(float value);
};
