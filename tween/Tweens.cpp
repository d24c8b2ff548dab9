#include "tween/Tweens.h"

#include <memory>

#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "tween/PunchTween.h"
#include "tween/Tweener.h"
#include "tween/ValueTween.h"

namespace tween {

using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

namespace {

template <class V, class Get, class Set>
Tween start(const engine::Object& target, Get get, Set set, V end, float duration,
            bool shortestAngles = false) {
  return Tweener::current().add(
      std::make_shared<ValueTween<V>>(target, std::move(get), std::move(set), end, duration, shortestAngles));
}

}  // namespace

Tween anchoredPosition(RectTransform& rect, Vec2 end, float duration) {
  RectTransform* r = &rect;
  return start(rect, [r] { return r->anchoredPosition; }, [r](Vec2 v) { r->anchoredPosition = v; }, end,
               duration);
}

Tween localPosition(RectTransform& rect, Vec3 end, float duration) {
  RectTransform* r = &rect;
  return start(rect, [r] { return r->localPosition(); }, [r](Vec3 v) { r->setLocalPosition(v); }, end,
               duration);
}

Tween scale(RectTransform& rect, Vec3 end, float duration) {
  RectTransform* r = &rect;
  return start(rect, [r] { return r->localScale; }, [r](Vec3 v) { r->localScale = v; }, end, duration);
}

Tween localRotation(RectTransform& rect, Vec3 end, float duration, RotateMode mode) {
  RectTransform* r = &rect;
  return start(rect, [r] { return r->localEulerAngles; }, [r](Vec3 v) { r->localEulerAngles = v; }, end,
               duration, mode == RotateMode::Shortest);
}

Tween worldRotation(RectTransform& rect, Vec3 end, float duration, RotateMode mode) {
  RectTransform* r = &rect;
  return start(rect, [r] { return r->worldEulerAngles(); }, [r](Vec3 v) { r->setWorldEulerAngles(v); },
               end, duration, mode == RotateMode::Shortest);
}

Tween alpha(engine::CanvasGroup& group, float end, float duration) {
  engine::CanvasGroup* g = &group;
  return start(group, [g] { return g->alpha; }, [g](float v) { g->alpha = v; }, end, duration);
}

template <class V>
Tween to(const engine::Object& owner, std::type_identity_t<std::function<V()>> get,
         std::type_identity_t<std::function<void(V)>> set, V end, float duration) {
  return start(owner, std::move(get), std::move(set), end, duration);
}

template Tween to<float>(const engine::Object&, std::function<float()>, std::function<void(float)>,
                         float, float);
template Tween to<Vec2>(const engine::Object&, std::function<Vec2()>, std::function<void(Vec2)>, Vec2,
                        float);
template Tween to<Vec3>(const engine::Object&, std::function<Vec3()>, std::function<void(Vec3)>, Vec3,
                        float);

Tween punchScale(RectTransform& rect, Vec3 punch, float duration, int vibrato, float elasticity) {
  RectTransform* r = &rect;
  return Tweener::current().add(std::make_shared<PunchTween>(
      rect, [r] { return r->localScale; }, [r](Vec3 v) { r->localScale = v; }, punch, duration, vibrato,
      elasticity));
}

int kill(const engine::Object& target) {
  Tweener* tweener = Tweener::find();
  return tweener ? tweener->killTarget(target) : 0;
}

int killNode(const engine::Node& node) {
  Tweener* tweener = Tweener::find();
  return tweener ? tweener->killNode(node) : 0;
}

int killAll() {
  Tweener* tweener = Tweener::find();
  return tweener ? tweener->killAll() : 0;
}

int activeCount() {
  Tweener* tweener = Tweener::find();
  return tweener ? tweener->activeCount() : 0;
}

}  // namespace tween
