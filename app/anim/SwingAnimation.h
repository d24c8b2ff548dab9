#pragma once

#include "app/anim/SwingDirection.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Lumovara {

class CanvasAnimation;

// Keeps a shown panel moving: it swings the position to and fro, pulses the
// scale, or rocks the rotation, at a constant speed and without end, turning
// with a one-frame pause at each end. It starts by itself (with `direction`)
// whenever the panel is enabled, and holds still while the panel's facade
// plays, so slides, bounces, moves and flips are not disturbed.
//
// The swing centres on the panel's resting placement, which it records when it
// is created; the setters move the centres. Disabling the panel puts its
// position and scale back at the centres.
class SwingAnimation : public engine::ComponentOf<SwingAnimation> {
 public:
  // UI units (position), hundredths of the scale, or degrees either side.
  float distance = 10;
  // Times 1000 UI units or degrees per second, or times 10 scale units per second.
  float speed = 0.1f;
  SwingDirection direction = SwingDirection::NONE;
  float delaySecond = 0;

  void setDefaultPosition(engine::Vec2 position) { defaultPosition = position; }
  void setDefaultScale(engine::Vec2 scale) { defaultScale = scale; }
  void setDefaultRotation(engine::Vec3 rotation) { defaultRotation = rotation; }
  // Starts one more loop; a loop already running goes on beside it.
  void startSwing(SwingDirection swingDir);
  // Every running loop puts its centre back and ends on its next step.
  void stopAnimation() { stop = true; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  enum class Quantity { Position, Scale, Rotation };

  engine::Routine swing(Quantity quantity, engine::Vec3 offset);
  engine::Vec3 centreOf(Quantity quantity) const;
  // The quantity now; angles are read the short way round from TOWARDS.
  engine::Vec3 read(Quantity quantity, engine::Vec3 towards) const;
  void write(Quantity quantity, engine::Vec3 value);
  bool facadePlaying() const;

  engine::Vec2 defaultPosition{0, 0};
  engine::Vec2 defaultScale{0, 0};
  engine::Vec3 defaultRotation{0, 0, 0};
  bool stop = false;
  engine::Ref<CanvasAnimation> facade;
};

}  // namespace Lumovara
