/*
 * Connects the demo's buttons to the panel's animations and to the pop-up manager. start()
 * attaches one handler to each button and dereferences every button reference, so the scene
 * builder must have set them all by then. Handlers that need a visible panel call bringBack()
 * first, while the two entrances just activate the node and play. The swinging flag is the only
 * state kept between clicks.
 */
#include "app/demos/AnimationDemoButtons.h"

namespace {
using Posisi = Lumovara::SlideAnimation::Posisi;
}

void AnimationDemoButtons::start() {
  listen(slideInBtn, &AnimationDemoButtons::SlideInClick);
  listen(slideOutBtn, &AnimationDemoButtons::SlideOutClick);
  listen(bounceInBtn, &AnimationDemoButtons::BounceInClick);
  listen(bounceOutBtn, &AnimationDemoButtons::BounceOutClick);
  listen(moveBtn, &AnimationDemoButtons::MoveClick);
  listen(moveBackBtn, &AnimationDemoButtons::MoveBackClick);
  listen(fadeBtn, &AnimationDemoButtons::FadeClick);
  listen(flipBtn, &AnimationDemoButtons::FlipClick);
  listen(swingBtn, &AnimationDemoButtons::SwingClick);
  listen(stopBtn, &AnimationDemoButtons::StopClick);
  // The numbers are positions in the list AnimationDemo gives to setContent(): 0 bounces, 1
  // slides.
  popUpBounceBtn->onClick.addListener(*this, [this] { popUpManager->show(0); });
  popUpSlideBtn->onClick.addListener(*this, [this] { popUpManager->show(1); });
  closeBounceBtn->onClick.addListener(*this, [this] { popUpManager->hide(); });
  closeSlideBtn->onClick.addListener(*this, [this] { popUpManager->hide(); });
}

void AnimationDemoButtons::listen(const engine::Ref<engine::Button>& button,
                                  void (AnimationDemoButtons::*handler)()) {
  // The lambda holds the member pointer by value, so one helper serves every handler that takes no
  // arguments.
  button->onClick.addListener(*this, [this, handler] { (this->*handler)(); });
}

void AnimationDemoButtons::bringBack() {
  engine::Node& node = panel->node();
  // A panel that is still active is left alone, so whatever it is playing is not cut short here.
  if (node.activeSelf()) return;
  node.setActive(true);
  // Halts what was left of the exit and restores full opacity, so the next animation does not
  // begin on a faded panel.
  panel->stopAnimation();
  panel->alphaToMax();
}

void AnimationDemoButtons::SlideInClick() {
  // No bringBack() here: the slide itself brings the panel into view, and the node only has to be
  // active for it.
  panel->node().setActive(true);
  panel->slideIn(Posisi::KIRI, true);
}

void AnimationDemoButtons::SlideOutClick() {
  bringBack();
  panel->slideOut(Posisi::BAWAH_KANAN);
}

void AnimationDemoButtons::BounceInClick() {
  panel->node().setActive(true);
  panel->bounceIn(true, true);
}

void AnimationDemoButtons::BounceOutClick() {
  bringBack();
  panel->bounceOut(false, true);
}

void AnimationDemoButtons::MoveClick() {
  bringBack();
  panel->moveToSet();
}

void AnimationDemoButtons::MoveBackClick() {
  bringBack();
  panel->moveToDefault();
}

void AnimationDemoButtons::FadeClick() {
  bringBack();
  panel->autoFade();
}

void AnimationDemoButtons::FlipClick() {
  bringBack();
  panel->flip(Lumovara::FlipAnimation::FlipDirection::FLIP_RIGHT);
}

void AnimationDemoButtons::SwingClick() {
  bringBack();
  auto* swing = panel->getComponent<Lumovara::SwingAnimation>();
  // Leaves before the flag flips, so swinging does not change when there is no swing to start.
  if (!swing) return;
  swinging = !swinging;
  if (swinging) swing->startSwing(SwingDirection::ROTATION);
  else swing->stopAnimation();
}

void AnimationDemoButtons::StopClick() {
  bringBack();
  panel->stopAnimation();
  if (auto* swing = panel->getComponent<Lumovara::SwingAnimation>()) swing->stopAnimation();
  // Without this reset, the next click on the swing button after a stop would flip the flag to
  // false and stop again instead of starting.
  swinging = false;
}

// Visits the references the scene builder sets; swinging is run-time state and stays out.
void AnimationDemoButtons::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("panel", panel);
  visitor.field("popUpManager", popUpManager);
  visitor.field("slideInBtn", slideInBtn);
  visitor.field("slideOutBtn", slideOutBtn);
  visitor.field("bounceInBtn", bounceInBtn);
  visitor.field("bounceOutBtn", bounceOutBtn);
  visitor.field("moveBtn", moveBtn);
  visitor.field("moveBackBtn", moveBackBtn);
  visitor.field("fadeBtn", fadeBtn);
  visitor.field("flipBtn", flipBtn);
  visitor.field("swingBtn", swingBtn);
  visitor.field("stopBtn", stopBtn);
  visitor.field("popUpBounceBtn", popUpBounceBtn);
  visitor.field("popUpSlideBtn", popUpSlideBtn);
  visitor.field("closeBounceBtn", closeBounceBtn);
  visitor.field("closeSlideBtn", closeSlideBtn);
}
