#pragma once

#include <cstdint>

// What a SwingAnimation swings: the position along x or y, the scale (towards
// and away from the viewer), or the rotation about the axis out of the screen.
enum class SwingDirection : int32_t {
  NONE = 0,
  HORIZONTAL = 1,
  VERTICAL = 2,
  TO_SCREEN = 3,
  ROTATION = 4,
};
