#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Pulses its panel's group transparency up and down without end: it rises at
// `speed` per second to full, rests there `delay` seconds, falls to nothing,
// rests, and so on, until stopAnimation, after which the panel is opaque again.
// Each start runs a loop of its own beside any that runs; one stop ends them all.
class FadeAnimation : public engine::ComponentOf<FadeAnimation> {
 public:
  float speed = 0.1f;
  float delay = 1;
  bool autoStart = false;

  void fadeInAndOut();
  void stopAnimation() { stop = true; }

  void start() override;
  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  engine::Routine pulse();

  bool stop = false;
};
