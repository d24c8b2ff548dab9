/*
 * Pops a panel in or out by tweening its scale, with defaultScale as the resting size. Each start
 * sets playing; the last tween's completion clears it and runs OnCompleteEvent, and a pop-out then
 * deactivates the node.
 */
#include "app/anim/BounceAnimation.h"

#include "engine/core/RectTransform.h"
#include "tween/Tweens.h"

namespace Lumovara {

namespace {
engine::Vec3 flat(engine::Vec2 scale) { return {scale.x, scale.y, 0}; }
}  // namespace

void BounceAnimation::bounceIn(bool membesar, bool isBouncing) {
  playing = true;
  // Growing starts from nothing, shrinking from double size: with defaultScale 1, from 0 or 2 to
  // 1.
  setScale(membesar ? engine::Vec2{0, 0} : defaultScale * 2);
  tween::Ease ease = tween::Ease::OutCirc;
  if (isBouncing) ease = membesar ? tween::Ease::OutElastic : tween::Ease::InElastic;
  tween::scale(rect(), flat(defaultScale), duration).setEase(ease).onComplete(*this, [this] {
    poppedIn();
  });
}

void BounceAnimation::bounceOut(bool membesar, bool isBouncing) {
  playing = true;
  // From whatever scale the panel has: a pop-out sets no start scale.
  const engine::Vec2 final = membesar ? defaultScale * 2 : engine::Vec2{0, 0};
  if (!isBouncing) {
    tween::scale(rect(), flat(final), 0.5f * duration).onComplete(*this, [this] { poppedOut(); });
    return;
  }
  // The panel first swings against the final direction, to half or one and a half size, in 0.3 of
  // duration; the other 0.7 takes it to the final scale.
  const engine::Vec2 counterSwing = defaultScale * (membesar ? 0.5f : 1.5f);
  const float seconds = 0.7f * duration;
  tween::scale(rect(), flat(counterSwing), 0.3f * duration)
      .onComplete(*this, [this, final, seconds] {
        tween::scale(rect(), flat(final), seconds).onComplete(*this, [this] { poppedOut(); });
      });
}

void BounceAnimation::poppedIn() {
  playing = false;
  OnCompleteEvent.run();
}

void BounceAnimation::poppedOut() {
  playing = false;
  OnCompleteEvent.run();
  // Comes last, so that OnCompleteEvent runs before the node is deactivated here.
  node().setActive(false);
}

void BounceAnimation::stopAnimation() {
  // The tweens go first, or a running one would overwrite the scale set next.
  tween::killNode(node());
  setScale(defaultScale);
  playing = false;
}

void BounceAnimation::setScale(engine::Vec2 scale) { rect().localScale = flat(scale); }

void BounceAnimation::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("duration", duration);
  visitor.field("defaultScale", defaultScale);
}

}  // namespace Lumovara
