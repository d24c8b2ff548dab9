/*
 * Starts the tween behind the moves and reports its end.
 */
#include "app/anim/MoveAnimation.h"

#include "engine/core/RectTransform.h"
#include "tween/Tweens.h"

namespace Lumovara {

void MoveAnimation::moveTo(engine::Vec2 target) {
  playing = true;
  moveTween = tween::anchoredPosition(rect(), target, duration).onComplete(*this, [this] {
    // Lowered before the action runs, so a move started from it stays marked as playing.
    playing = false;
    OnCompleteEvent.run();
  });
}

void MoveAnimation::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("distance", distance);
  visitor.field("duration", duration);
  visitor.field("defaultPosition", defaultPosition);
}

}  // namespace Lumovara
