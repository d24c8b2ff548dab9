#include "tween/PunchTween.h"

#include <algorithm>
#include <cmath>

namespace tween {

PunchTween::PunchTween(const engine::Object& target, Getter get, Setter set, engine::Vec3 punch,
                       float duration, int vibrato, float elasticity)
    : TweenState(target, duration),
      get_(std::move(get)),
      set_(std::move(set)),
      punch_(punch),
      elasticity_(elasticity),
      legs_(std::max(2, static_cast<int>(std::floor(static_cast<float>(vibrato) * duration)))) {}

engine::Vec3 PunchTween::legEnd(int leg) const {
  if (leg == legs_ - 1) return start_;
  // The strength falls by |punch| / n per leg, so as a share of the punch by 1 / n.
  const float strength = 1.0f - static_cast<float>(leg) / static_cast<float>(legs_);
  const float sign = leg % 2 == 0 ? 1.0f : -elasticity_;
  return start_ + punch_ * (strength * sign);
}

void PunchTween::apply(float progress) {
  // Leg k (from 0) lasts k + 1 parts of n (n + 1) / 2; find the one PROGRESS falls in.
  const float parts = static_cast<float>(legs_ * (legs_ + 1)) / 2.0f;
  const float at = progress * parts;
  int leg = 0;
  float legStart = 0;
  while (leg < legs_ - 1 && at >= legStart + static_cast<float>(leg + 1)) {
    legStart += static_cast<float>(leg + 1);
    ++leg;
  }
  const float local = (at - legStart) / static_cast<float>(leg + 1);
  const engine::Vec3 from = leg == 0 ? start_ : legEnd(leg - 1);
  set_(engine::lerp(from, legEnd(leg), evaluate(Ease::OutQuad, local)));
}

}  // namespace tween
