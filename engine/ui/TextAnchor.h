/*
 * Turns nine named anchor points into fractions of a rect.
 */
#pragma once

#include "engine/core/Math.h"

namespace engine {

// anchorFraction() relies on this order: LowerCenter, 7, gives (0.5, 0).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 0..1 across and up: UpperLeft is (0, 1), MiddleCenter (0.5, 0.5).
inline Vec2 anchorFraction(TextAnchor anchor) {
  const int index = static_cast<int>(anchor);
  return {(index % 3) * 0.5f, 1.0f - (index / 3) * 0.5f};
}

}  // namespace engine
