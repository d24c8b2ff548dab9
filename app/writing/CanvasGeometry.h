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
  float scalerX = 0;  // canvas pixels per screen pixel
  float scalerY = 0;

  // A canvas holds at most this many pixels (2048 x 2048, 16 MB). A rect larger
  // in local units, as one stretched over a screen of an odd shape is (a screen
  // of 1080 x 16 pixels is 129,600 x 1,920 units), gets a texture of its shape
  // scaled down to fit, and the scalers map the screen onto that.
  static constexpr double kMaxPixels = 2048.0 * 2048.0;

  static CanvasGeometry measure(const engine::RectTransform& rect);

  // The canvas pixel under a screen point.
  Pixel convert(engine::Vec2 pointer) const;
  bool inBounds(Pixel p) const;

  // Cuts toward zero; values beyond int (or NaN) saturate instead of being undefined.
  static int towardZero(float value);
  // Nearest integer, a value exactly halfway going to the even neighbour.
  static int nearestEven(float value);
};
