#pragma once

#include "app/anim/OneShotAction.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "tween/Tween.h"

namespace Lumovara {

// Moves its panel by a set distance from its resting position, and back. The
// panel's facade records the resting position. A move has no stop of its own;
// when another animation's stop ends its tween, the move no longer counts as
// playing, so nothing queued behind the panel waits for it for ever.
class MoveAnimation : public engine::ComponentOf<MoveAnimation> {
 public:
  engine::Vec2 distance{0, 0};
  float duration = 1;
  OneShotAction OnCompleteEvent{"OnCompleteEvent"};

  MoveAnimation() = default;
  // A copy is not moving, whatever the original does.
  MoveAnimation(const MoveAnimation& other)
      : ComponentOf(other),
        distance(other.distance),
        duration(other.duration),
        OnCompleteEvent(other.OnCompleteEvent),
        defaultPosition(other.defaultPosition) {}

  void setDefaultPosition(engine::Vec2 position) { defaultPosition = position; }
  void moveToDistanceSet() { moveTo(defaultPosition + distance); }
  void moveToDistanceSet(engine::Vec2 dist) { moveTo(defaultPosition + dist); }
  void moveToDefaultPos() { moveTo(defaultPosition); }
  bool isPlaying() const { return playing && moveTween.isActive(); }

  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  void moveTo(engine::Vec2 target);

  engine::Vec2 defaultPosition{0, 0};
  bool playing = false;
  // The latest move's tween: a stop elsewhere that kills it ends the move.
  tween::Tween moveTween;
};

}  // namespace Lumovara
