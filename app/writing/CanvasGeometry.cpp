/*
 * Maps screen points to canvas pixels. measure() reads the rect's corners and local size once and
 * derives the sizes and scalers from them. convert() and inBounds() work from those stored values
 * alone, so a rect that moves or changes size needs measuring again.
 */
#include "app/writing/CanvasGeometry.h"

#include <climits>
#include <cmath>

#include "engine/core/RectTransform.h"

namespace {
constexpr float kIntLimit = 2147483520.0f;  // the largest float below INT_MAX
}

int CanvasGeometry::towardZero(float value) {
  if (std::isnan(value)) return 0;
  if (value >= kIntLimit) return INT_MAX;
  if (value <= -kIntLimit) return INT_MIN;
  return static_cast<int>(value);
}

int CanvasGeometry::nearestEven(float value) { return towardZero(std::nearbyint(value)); }

CanvasGeometry CanvasGeometry::measure(const engine::RectTransform& rect) {
  CanvasGeometry geometry;
  const auto corners = rect.worldCorners();
  geometry.bottomLeft = corners[0];
  geometry.topRight = corners[2];
  geometry.width = nearestEven(geometry.topRight.x - geometry.bottomLeft.x);
  geometry.height = nearestEven(geometry.topRight.y - geometry.bottomLeft.y);
  const engine::RectTransform::Rect local = rect.rect();
  const double area = static_cast<double>(local.width) * local.height;
  // A rect of 4096 x 4096 units has four times the allowed area, so shrink is 0.5 and the canvas
  // 2048 x 2048.
  const float shrink = area > kMaxPixels ? static_cast<float>(std::sqrt(kMaxPixels / area)) : 1;
  geometry.canvasWidth = towardZero(local.width * shrink);
  geometry.canvasHeight = towardZero(local.height * shrink);
  geometry.scalerX = local.width * shrink / static_cast<float>(geometry.width);
  geometry.scalerY = local.height * shrink / static_cast<float>(geometry.height);
  return geometry;
}

CanvasGeometry::Pixel CanvasGeometry::convert(engine::Vec2 pointer) const {
  // With a scaler of 0.5, a pointer 101.5 pixels right of the corner rounds to 102 and lands on
  // canvas pixel 51.
  return {towardZero(scalerX * static_cast<float>(nearestEven(pointer.x - bottomLeft.x))),
          towardZero(scalerY * static_cast<float>(nearestEven(pointer.y - bottomLeft.y)))};
}

bool CanvasGeometry::inBounds(Pixel p) const {
  return p.x >= 0 && p.x < towardZero(scalerX * static_cast<float>(width)) && p.y >= 0 &&
         p.y < towardZero(scalerY * static_cast<float>(height));
}
