/*
 * Runs the pulse as a routine that steps the CanvasGroup's alpha once a frame. fadeInAndOut starts
 * it, from start when autoStart is set or on request, and stopAnimation just raises a flag that
 * the routine reads at its next step.
 */
#include "app/anim/FadeAnimation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"

void FadeAnimation::start() {
  if (autoStart) fadeInAndOut();
}

void FadeAnimation::fadeInAndOut() {
  stop = false;
  if (!node().activeInHierarchy()) {
    engine::Log::warning("FadeAnimation on \"" + node().path() +
                         "\" cannot pulse: the panel is not active");
    return;
  }
  startRoutine(pulse());
}

engine::Routine FadeAnimation::pulse() {
  // Held as a Ref so that the loop ends when the group is destroyed.
  engine::Ref<engine::CanvasGroup> group = getComponent<engine::CanvasGroup>();
  if (!group) {
    engine::Log::warning("FadeAnimation on \"" + node().path() +
                         "\" has no CanvasGroup to pulse; give the panel a CanvasAnimation");
    co_return;
  }
  bool isMax = false;  // false: rising, true: falling
  float del = 0;       // seconds spent at the end of the range
  while (group) {
    if (stop) {
      group->alpha = 1;
      co_return;
    }
    const float dt = static_cast<float>(engine::Runtime::require().deltaTime());
    bool nextIsMax;
    // The group saturates at either end, as a transparency does.
    if (!isMax) {
      group->alpha = std::min(1.0f, group->alpha + speed * dt);
      if (group->alpha >= 1) del += dt;
      nextIsMax = true;
    } else {
      group->alpha = std::max(0.0f, group->alpha - speed * dt);
      if (group->alpha <= 0) del += dt;
      nextIsMax = false;
    }
    // Rest time counts from the frame that reaches the end, and must exceed delay. With a delay of
    // 1 and frames of 0.25 s, four frames give 1.0, which is not enough; the fifth turns the pulse
    // round.
    if (del > delay) {
      del = 0;
      isMax = nextIsMax;
    }
    co_await engine::waitFrame();
  }
}

void FadeAnimation::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("speed", speed);
  visitor.field("delay", delay);
  visitor.field("autoStart", autoStart);
}
