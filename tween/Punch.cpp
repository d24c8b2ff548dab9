#include "tween/Punch.h"

#include <algorithm>
#include <cmath>

#include "tween/Ease.h"

namespace tween {

namespace {
engine::Vec3 legEnd(engine::Vec3 start, engine::Vec3 punch, int legs, float elasticity, int leg) {
  if (leg == legs - 1) return start;
  // The strength falls by |punch| / n per leg, so as a share of the punch by 1 / n.
  const float strength = 1.0f - static_cast<float>(leg) / static_cast<float>(legs);
  const float sign = leg % 2 == 0 ? 1.0f : -elasticity;
  return start + punch * (strength * sign);
}
}  // namespace

int Punch::legCount(int vibrato, float duration) {
  // In double and capped before the conversion, which an outsize product would overflow.
  const double legs = std::floor(static_cast<double>(vibrato) * duration);
  if (!(legs >= 2)) return 2;
  return legs >= kMaxLegs ? kMaxLegs : static_cast<int>(legs);
}

engine::Vec3 Punch::at(engine::Vec3 start, engine::Vec3 punch, int legs, float elasticity,
                       float progress) {
  // Leg k (from 0) lasts k + 1 parts of n (n + 1) / 2; find the one PROGRESS falls in.
  // In double: n (n + 1) overflows an int, and a float cannot count its parts exactly.
  const double parts = static_cast<double>(legs) * (legs + 1) / 2;
  const double at = progress * parts;
  int leg = 0;
  double legStart = 0;
  while (leg < legs - 1 && at >= legStart + (leg + 1)) {
    legStart += leg + 1;
    ++leg;
  }
  const float local = static_cast<float>((at - legStart) / (leg + 1));
  const engine::Vec3 from = leg == 0 ? start : legEnd(start, punch, legs, elasticity, leg - 1);
  return engine::lerp(from, legEnd(start, punch, legs, elasticity, leg),
                      evaluate(Ease::OutQuad, local));
}

}  // namespace tween
