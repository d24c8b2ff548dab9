#pragma once

#include "engine/core/Math.h"

namespace tween {

// The way a punch springs a value from its start by PUNCH and back. It is cut
// into n = max(2, floor(vibrato * duration)) legs lasting 1, 2, .. n parts of
// the duration: the first to start + punch, then alternately to start - punch *
// elasticity and start + punch with the strength falling by |punch| / n per
// leg, the last back to the start. Each leg eases out-quad.
class Punch {
 public:
  // More legs than this are more than any screen can show.
  static constexpr int kMaxLegs = 0xFFFF;

  // n for VIBRATO and DURATION, at most kMaxLegs (2 when the duration is not a number).
  static int legCount(int vibrato, float duration);
  // The value when PROGRESS (0..1) of the duration has gone.
  static engine::Vec3 at(engine::Vec3 start, engine::Vec3 punch, int legs, float elasticity,
                         float progress);
};

}  // namespace tween
