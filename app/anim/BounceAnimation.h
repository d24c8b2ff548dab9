#pragma once

#include "app/anim/OneShotAction.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Lumovara {

// Pops its panel in by scaling it to its resting scale from nothing or from
// double size, and pops it out to nothing or to double size, optionally with a
// counter-swing first; a finished pop-out deactivates the panel. Scales are
// written with a depth of 0. The panel's facade records the resting scale.
class BounceAnimation : public engine::ComponentOf<BounceAnimation> {
 public:
  float duration = 1;
  OneShotAction OnCompleteEvent{"OnCompleteEvent"};

  void setDefaultScale(engine::Vec2 _defaultScale) { defaultScale = _defaultScale; }
  // membesar: from nothing (else from double size); isBouncing: the elastic ease.
  void bounceIn(bool membesar, bool isBouncing);
  // membesar: to double size (else to nothing); isBouncing: a counter-swing first.
  void bounceOut(bool membesar, bool isBouncing);
  bool isPlaying() const { return playing; }
  // Ends any bounce without completing it (OnCompleteEvent stays set) and puts
  // the resting scale back. Every tween of the panel ends too.
  void stopAnimation();

  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  void setScale(engine::Vec2 scale);
  void poppedIn();
  void poppedOut();

  engine::Vec2 defaultScale{0, 0};
  bool playing = false;
};

}  // namespace Lumovara
