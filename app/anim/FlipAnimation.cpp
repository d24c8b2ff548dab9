/*
 * Chains two rotation tweens of half the duration: flip starts the first, whose completion runs
 * turnedAway and starts the second, and turnedBack ends the flip.
 */
#include "app/anim/FlipAnimation.h"

#include "engine/core/RectTransform.h"
#include "tween/Tweens.h"

namespace Lumovara {

namespace {

// From a rest of (0, 0), FLIP_RIGHT turns to (0, -90) and FLIP_UP to (90, 0).
engine::Vec3 turnedAwayFrom(engine::Vec2 rest, FlipAnimation::FlipDirection direction) {
  using D = FlipAnimation::FlipDirection;
  switch (direction) {
    case D::FLIP_RIGHT: return {rest.x, rest.y - 90, 0};
    case D::FLIP_LEFT: return {rest.x, rest.y + 90, 0};
    case D::FLIP_UP: return {rest.x + 90, rest.y, 0};
    case D::FLIP_DOWN: return {rest.x - 90, rest.y, 0};
  }
  return {rest.x, rest.y, 0};
}

}  // namespace

void FlipAnimation::flip(FlipDirection directon) {
  playing = true;
  phase = FlipPhase::TURN_AWAY;
  tween::localRotation(rect(), turnedAwayFrom(defaultRotation, directon), 0.5f * duration)
      .onComplete(*this, [this] { turnedAway(); });
}

void FlipAnimation::turnedAway() {
  // Runs while phase is still TURN_AWAY, before the second half starts.
  OnTurnAwayComplete.run();
  phase = FlipPhase::TURN_BACK;
  tween::localRotation(rect(), restingAngles(), 0.5f * duration).onComplete(*this, [this] {
    turnedBack();
  });
}

void FlipAnimation::turnedBack() {
  // State is reset first, so the action sees an idle panel and may start another flip.
  phase = FlipPhase::NONE;
  playing = false;
  OnCompleteEvent.run();
}

void FlipAnimation::stopAnimation() {
  // Killed first, or a live tween would overwrite the restored angles.
  tween::killNode(node());
  rect().localEulerAngles = restingAngles();
  playing = false;
  phase = FlipPhase::NONE;
}

void FlipAnimation::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("duration", duration);
  visitor.field("defaultRotation", defaultRotation);
}

}  // namespace Lumovara
