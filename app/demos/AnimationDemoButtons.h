#pragma once

#include "app/anim/CanvasAnimation.h"
#include "app/anim/PopUpManager.h"
#include "app/anim/SwingAnimation.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

// The animation demo's buttons: each plays one animation of the panel through
// its facade, or shows or closes a pop-up.
class AnimationDemoButtons : public engine::ComponentOf<AnimationDemoButtons> {
 public:
  engine::Ref<Lumovara::CanvasAnimation> panel;
  engine::Ref<Lumovara::PopUpManager> popUpManager;
  engine::Ref<engine::Button> slideInBtn;
  engine::Ref<engine::Button> slideOutBtn;
  engine::Ref<engine::Button> bounceInBtn;
  engine::Ref<engine::Button> bounceOutBtn;
  engine::Ref<engine::Button> moveBtn;
  engine::Ref<engine::Button> moveBackBtn;
  engine::Ref<engine::Button> fadeBtn;
  engine::Ref<engine::Button> flipBtn;
  engine::Ref<engine::Button> swingBtn;
  engine::Ref<engine::Button> stopBtn;
  engine::Ref<engine::Button> popUpBounceBtn;
  engine::Ref<engine::Button> popUpSlideBtn;
  engine::Ref<engine::Button> closeBounceBtn;
  engine::Ref<engine::Button> closeSlideBtn;

  void start() override;
  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  void SlideInClick();
  void SlideOutClick();
  void BounceInClick();
  void BounceOutClick();
  void MoveClick();
  void MoveBackClick();
  void FadeClick();
  void FlipClick();
  void SwingClick();
  void StopClick();

  // After a slide-out or pop-out the panel is away: bring it back to rest first.
  void bringBack();
  void listen(const engine::Ref<engine::Button>& button, void (AnimationDemoButtons::*handler)());

  bool swinging = false;
};
