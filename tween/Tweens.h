#pragma once

// Tweens: animate one property of an object from its value when the tween
// starts to an end value, over a duration, with an ease.
//
//   tween::scale(rect, {1, 1, 1}, 1.0f).setEase(tween::Ease::OutBounce).onComplete([] { ... });
//   tween::anchoredPosition(rect, {0, -200}, 0.5f);          // default ease, out-quad
//   tween::worldRotation(rect, {0, 720, 0}, 1.0f, tween::RotateMode::Beyond360);
//   tween::to(owner, [&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 2.0f);
//   tween::kill(rect);   // stop every tween of rect where it is; no completion runs
//
// A tween made in frame k reads its start value and takes its first step in frame
// k + 1, so changing the value in between changes where it starts from. Tweens
// run in the frame's tween step, after updates, routines and timers; a tween
// whose target is destroyed is dropped without completing. Completions run once
// and may start new tweens or kill any, their own target's included; what they
// throw is logged as an exception line and the other tweens go on. Each player
// has tweens of its own; only the default ease is shared.

#include <functional>
#include <type_traits>

#include "engine/core/Math.h"
#include "tween/Ease.h"
#include "tween/Tween.h"

namespace engine {
class CanvasGroup;
class Node;
class Object;
class RectTransform;
}  // namespace engine

namespace tween {

// Shortest: each angle turns the shorter way round (at most 180 degrees).
// Beyond360: the angles are interpolated as numbers, so (0, 720, 0) is two turns.
enum class RotateMode { Shortest, Beyond360 };

Tween anchoredPosition(engine::RectTransform& rect, engine::Vec2 end, float duration);
Tween localPosition(engine::RectTransform& rect, engine::Vec3 end, float duration);
// The local scale.
Tween scale(engine::RectTransform& rect, engine::Vec3 end, float duration);
Tween localRotation(engine::RectTransform& rect, engine::Vec3 end, float duration,
                    RotateMode mode = RotateMode::Shortest);
Tween worldRotation(engine::RectTransform& rect, engine::Vec3 end, float duration,
                    RotateMode mode = RotateMode::Shortest);
Tween alpha(engine::CanvasGroup& group, float end, float duration);

// Any float, Vec2 or Vec3 behind a getter and a setter; the tween lives as long
// as OWNER does and counts as OWNER's for kill().
template <class V>
Tween to(const engine::Object& owner, std::type_identity_t<std::function<V()>> get,
         std::type_identity_t<std::function<void(V)>> set, V end, float duration);

// Springs the local scale by PUNCH and back to where it started (see Punch).
Tween punchScale(engine::RectTransform& rect, engine::Vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1);

// Stop without completing (no completion runs); each returns how many it stopped.
// kill: the tweens made for TARGET. killNode: those of the node and of every
// component on it (its rect, its canvas group, owners among its components).
int kill(const engine::Object& target);
int killNode(const engine::Node& node);
int killAll();

// Tweens that are still to run in the current player.
int activeCount();

}  // namespace tween
