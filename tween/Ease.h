#pragma once

namespace tween {

// Easing curves: t runs 0..1 over a tween, the result is the share of the way
// from start to end (elastic and bounce curves leave 0..1 on the way).
enum class Ease { Linear, OutQuad, OutCirc, OutBounce, OutElastic, InElastic };

// Every curve gives exactly 0 at t <= 0 and exactly 1 at t >= 1.
float evaluate(Ease ease, float t);

// The ease of tweens that set none; OutQuad until changed. Shared by every player.
void setDefaultEase(Ease ease);
Ease defaultEase();

}  // namespace tween
