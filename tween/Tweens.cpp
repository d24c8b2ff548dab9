/*
 * Turns each call into one request to the Tweener of the runtime the target lives in, giving the
 * kind of property, where it is and the end value. Calls that make a tween create that tweener if
 * need be, while the kill and count calls only look it up and return 0 when there is none. No
 * value is read or moved here.
 */
#include "tween/Tweens.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "tween/Tweener.h"

namespace tween {

using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;
using Property = Tweener::Property;

Tween anchoredPosition(RectTransform& rect, Vec2 end, float duration) {
  // The end travels as a Vec3 whatever the property, so {0, -200} goes in as {0, -200, 0}.
  return Tweener::of(rect).add(rect, Property::Vec2, &rect.anchoredPosition, {end.x, end.y, 0},
                               duration);
}

Tween localPosition(RectTransform& rect, Vec3 end, float duration) {
  // Passes the rect itself, not a field's address, because this property is written through the
  // rect's methods.
  return Tweener::of(rect).add(rect, Property::LocalPosition, &rect, end, duration);
}

Tween scale(RectTransform& rect, Vec3 end, float duration) {
  return Tweener::of(rect).add(rect, Property::Vec3, &rect.localScale, end, duration);
}

Tween localRotation(RectTransform& rect, Vec3 end, float duration, RotateMode mode) {
  return Tweener::of(rect).add(rect, Property::Vec3, &rect.localEulerAngles, end, duration,
                               mode == RotateMode::Shortest);
}

Tween worldRotation(RectTransform& rect, Vec3 end, float duration, RotateMode mode) {
  return Tweener::of(rect).add(rect, Property::WorldRotation, &rect, end, duration,
                               mode == RotateMode::Shortest);
}

Tween alpha(engine::CanvasGroup& group, float end, float duration) {
  return Tweener::of(group).add(group, Property::Float, &group.alpha, {end, 0, 0}, duration);
}

template <class V>
Tween to(const engine::Object& owner, std::type_identity_t<std::function<V()>> get,
         std::type_identity_t<std::function<void(V)>> set, V end, float duration) {
  return Tweener::of(owner).addCustom<V>(owner, std::move(get), std::move(set), end, duration);
}

// The template's body is visible only in this file, so these three instantiations are what callers
// link against. V is deduced from END alone: 0.0f picks float, while a plain 0 picks int and fails
// to link.
template Tween to<float>(const engine::Object&, std::function<float()>, std::function<void(float)>,
                         float, float);
template Tween to<Vec2>(const engine::Object&, std::function<Vec2()>, std::function<void(Vec2)>,
                        Vec2, float);
template Tween to<Vec3>(const engine::Object&, std::function<Vec3()>, std::function<void(Vec3)>,
                        Vec3, float);

Tween punchScale(RectTransform& rect, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Tweener::of(rect).addPunchScale(rect, punch, duration, vibrato, elasticity);
}

int kill(const engine::Object& target) {
  Tweener* tweener = Tweener::find(&target);
  return tweener ? tweener->killTarget(target) : 0;
}

int killNode(const engine::Node& node) {
  Tweener* tweener = Tweener::find(&node);
  return tweener ? tweener->killNode(node) : 0;
}

int killAll() {
  // With no target to go by, this reaches the current runtime's tweens only.
  Tweener* tweener = Tweener::find();
  return tweener ? tweener->killAll() : 0;
}

int activeCount() {
  Tweener* tweener = Tweener::find();
  return tweener ? tweener->activeCount() : 0;
}

}  // namespace tween
