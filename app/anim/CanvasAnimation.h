#pragma once

#include <functional>
#include <string>

#include "app/anim/BounceAnimation.h"
#include "app/anim/FadeAnimation.h"
#include "app/anim/FlipAnimation.h"
#include "app/anim/MoveAnimation.h"
#include "app/anim/SlideAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Lumovara {

// The one component through which screens animate a UI panel. It drives the
// slide, bounce, move, fade and flip that the panel carries beside it, records
// the panel's resting placement into them when it is created, keeps the panel
// transparent from being enabled until it animates (or a second has passed),
// and can force a stop some seconds after an animation starts.
//
// Every animation comes in two forms: immediate, and queued behind another
// panel (playAfter). A queued one waits until playAfter has been seen playing
// and then seen idle, so a screen can chain panels one after another:
//   title1.slideIn(KANAN, false);
//   title2.slideIn(KANAN, title1, false);    // after title1 has arrived
//   menuGroup.slideIn(KANAN, title2, false); // after title2 has arrived
// A queued call behind a panel that has finished and never plays again waits
// until this facade is stopped. An operation that needs a component the panel
// lacks, and a queued call on a panel that is not active, do nothing and log
// a warning.
//
// Adding the facade to a node gives the node a CanvasGroup if it has none.
class CanvasAnimation : public engine::ComponentOf<CanvasAnimation> {
 public:
  using Posisi = SlideAnimation::Posisi;
  using FlipDirection = FlipAnimation::FlipDirection;
  using FlipPhase = FlipAnimation::FlipPhase;

  // The name of the delayed return to full opacity scheduled on enable.
  static constexpr const char* kAlphaToMax = "alphaToMax";

  float forceStopAnimationAfterSecond = 0;
  bool disableTransparent = false;
  bool keepTransparent = false;
  engine::Ref<SlideAnimation> slideAnimation;
  engine::Ref<BounceAnimation> bounceAnimation;
  engine::Ref<MoveAnimation> moveAnimation;
  engine::Ref<FadeAnimation> fadeAnimation;
  engine::Ref<FlipAnimation> flipAnimation;

  void awake() override;
  void onEnable() override;

  // Immediate operations.
  void slideIn(Posisi posisi, bool bounce);
  void slideOut(Posisi posisi);
  void bounceIn(bool membesar, bool isBouncing);
  void bounceOut(bool membesar, bool isBouncing);
  void moveToSet();
  void moveToSet(engine::Vec2 distance);
  void moveToDefault();
  void autoFade();
  void flip(FlipDirection direction);
  FlipPhase getFlipPhase() const;

  // Queued behind playAfter.
  void slideIn(Posisi posisi, CanvasAnimation& playAfter, bool bounce);
  void slideOut(Posisi posisi, CanvasAnimation& playAfter);
  void bounceIn(bool membesar, CanvasAnimation& playAfter, bool isBouncing);
  void bounceOut(bool membesar, CanvasAnimation& playAfter, bool isBouncing);
  void moveToSet(CanvasAnimation& playAfter);
  // A distance of (about) zero moves by the move's own distance.
  void moveToSet(engine::Vec2 distance, CanvasAnimation& playAfter);
  void moveToDefault(CanvasAnimation& playAfter);
  void autoFade(CanvasAnimation& playAfter);
  void flip(FlipDirection direction, CanvasAnimation& playAfter);

  // The slide, bounce, move or flip is playing; a fade never counts.
  bool isPlaying() const;
  bool isQueueing() const { return queueing; }
  void alphaToMax();
  // Drops the queued calls still waiting, and stops the slide, bounce, fade
  // and flip (a running move's tween ends with theirs).
  void stopAnimation();

  // Authoring commands. Each add-or-remove adds its component when the panel
  // has none and otherwise destroys the panel's one at once; the reference
  // follows, and a component added after the facade was created gets the
  // panel's resting placement as it is now.
  void remove();
  void addOrRemoveSlideAnimation();
  void addOrRemoveBounceAnimation();
  void addOrRemoveMoveAnimation();
  void addOrRemoveFadeAnimation();
  void addOrRemoveFlipAnimaion();

  void visitFields(engine::FieldVisitor& visitor) override;

 protected:
  void attached() override;

 private:
  // What a queued call does when it is made: keep a just-enabled panel
  // transparent while it waits, or keep a visible one visible.
  enum class WhileWaiting { StayTransparent, TurnOpaque };

  void findObject();
  void initialize();
  void forceStopAnimation();
  void queue(const char* operation, bool componentPresent, const char* componentName,
             CanvasAnimation& playAfter, WhileWaiting whileWaiting, std::function<void()> run);
  engine::Routine waitThenRun(engine::Ref<CanvasAnimation> playAfter, std::string operation,
                              std::function<void()> run);
  // False, with a warning, when the panel lacks the component.
  bool has(bool present, const char* operation, const char* componentName) const;

  template <class T>
  void addOrRemove(engine::Ref<T>& reference);

  bool queueing = false;
  bool created = false;
};

}  // namespace Lumovara
