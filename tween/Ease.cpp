#include "tween/Ease.h"

#include <cmath>
#include <numbers>

namespace tween {

namespace {
Ease g_defaultEase = Ease::OutQuad;
}  // namespace

namespace detail {

float outCirc(float t) { return std::sqrt(1 - (t - 1) * (t - 1)); }

// Amplitude 1 and period 0.3 of the duration; with amplitude 1 the phase shift is period / 4.
float outElastic(float t) {
  constexpr float period = 0.3f;
  constexpr float shift = period / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * std::numbers::pi_v<float> / period) +
         1;
}

}  // namespace detail

void setDefaultEase(Ease ease) { g_defaultEase = ease; }
Ease defaultEase() { return g_defaultEase; }

}  // namespace tween
