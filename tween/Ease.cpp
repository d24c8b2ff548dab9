#include "tween/Ease.h"

#include <cmath>
#include <numbers>

namespace tween {

namespace {

Ease g_defaultEase = Ease::OutQuad;

float outBounce(float t) {
  constexpr float k = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}

// Amplitude 1 and period 0.3 of the duration; with amplitude 1 the phase shift is period / 4.
float outElastic(float t) {
  constexpr float period = 0.3f;
  constexpr float shift = period / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * std::numbers::pi_v<float> / period) + 1;
}

}  // namespace

float evaluate(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::OutBounce: return outBounce(t);
    case Ease::OutElastic: return outElastic(t);
    // The standard in-elastic curve is out-elastic turned about (0.5, 0.5).
    case Ease::InElastic: return 1 - outElastic(1 - t);
  }
  return t;
}

void setDefaultEase(Ease ease) { g_defaultEase = ease; }
Ease defaultEase() { return g_defaultEase; }

}  // namespace tween
