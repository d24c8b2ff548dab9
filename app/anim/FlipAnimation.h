#pragma once

#include <cstdint>

#include "app/anim/OneShotAction.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Lumovara {

// Turns its panel a quarter turn away from the viewer about its vertical or
// horizontal axis, so that it is edge-on, and back, in two halves of equal
// length. OnTurnAwayComplete runs while the panel is edge-on, OnCompleteEvent
// after the second half. Rotations are kept as (x, y) and written with a z
// angle of 0, so a z tilt does not survive a flip. The panel's facade records
// the resting rotation.
class FlipAnimation : public engine::ComponentOf<FlipAnimation> {
 public:
  enum class FlipDirection : int32_t { FLIP_RIGHT = 0, FLIP_LEFT = 1, FLIP_UP = 2, FLIP_DOWN = 3 };
  enum class FlipPhase : int32_t { NONE = 0, TURN_AWAY = 1, TURN_BACK = 2 };

  float duration = 1;
  OneShotAction OnCompleteEvent{"OnCompleteEvent"};
  OneShotAction OnTurnAwayComplete{"OnTurnAwayComplete"};

  void setDefaultRotation(engine::Vec2 defaultRot) { defaultRotation = defaultRot; }
  void flip(FlipDirection directon);
  bool isPlaying() const { return playing; }
  FlipPhase getPhase() const { return phase; }
  // Ends any flip without completing it (both actions stay set) and puts the
  // resting rotation back. Every tween of the panel ends too.
  void stopAnimation();

  void onEnable() override { playing = false; }
  void onDisable() override { playing = false; }
  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  void turnedAway();
  void turnedBack();
  engine::Vec3 restingAngles() const { return {defaultRotation.x, defaultRotation.y, 0}; }

  engine::Vec2 defaultRotation{0, 0};
  bool playing = false;
  FlipPhase phase = FlipPhase::NONE;
};

}  // namespace Lumovara
