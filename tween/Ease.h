#pragma once

namespace tween {

// Easing curves: t runs 0..1 over a tween, the result is the share of the way
// from start to end (elastic and bounce curves leave 0..1 on the way).
enum class Ease : unsigned char { Linear, OutQuad, OutCirc, OutBounce, OutElastic, InElastic };

// The ease of tweens that set none; OutQuad until changed. Shared by every player.
void setDefaultEase(Ease ease);
Ease defaultEase();

namespace detail {
float outElastic(float t);
float outCirc(float t);

inline float outBounce(float t) {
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
}  // namespace detail

// Every curve gives exactly 0 at t <= 0 and exactly 1 at t >= 1. Inline: the
// tweener evaluates one per running tween per frame.
inline float evaluate(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // Tested in turn rather than through a jump table: the common two come first.
  if (ease == Ease::OutQuad) return t * (2 - t);
  if (ease == Ease::OutBounce) return detail::outBounce(t);
  if (ease == Ease::Linear) return t;
  if (ease == Ease::OutCirc) return detail::outCirc(t);
  if (ease == Ease::OutElastic) return detail::outElastic(t);
  // The standard in-elastic curve is out-elastic turned about (0.5, 0.5).
  if (ease == Ease::InElastic) return 1 - detail::outElastic(1 - t);
  return t;
}

}  // namespace tween
