#pragma once

#include <cstdint>

#include "app/anim/OneShotAction.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Lumovara {

// Slides its panel onto the screen from one of eight sides (slideIn) or off the
// screen towards one (slideOut, which then deactivates the panel). The panel
// rests at defaultPosition, which the panel's facade records when it is created.
//
// The off-screen offsets add the screen's size in pixels to anchored positions
// in UI units as they are, and the diagonal slide-outs use half the screen
// (whole pixels) where the slide-ins use all of it.
class SlideAnimation : public engine::ComponentOf<SlideAnimation> {
 public:
  enum class Posisi : int32_t {
    ATAS = 0,
    BAWAH = 1,
    KIRI = 2,
    KANAN = 3,
    ATAS_KANAN = 4,
    ATAS_KIRI = 5,
    BAWAH_KANAN = 6,
    BAWAH_KIRI = 7,
  };

  float duration = 1;
  OneShotAction OnCompleteEvent{"OnCompleteEvent"};

  void slideIn(Posisi posisi, bool bounce);
  void slideOut(Posisi posisi);
  bool isPlaying() const { return playing; }
  // Ends any slide where it is, without completing it (OnCompleteEvent stays
  // set), and puts the panel back at rest. Every tween of the panel ends too.
  void stopAnimation();
  void setDefaultPosition(engine::Vec2 defaultPos) { defaultPosition = defaultPos; }

  void onEnable() override { playing = false; }
  void onDisable() override { playing = false; }
  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  // Where the panel starts a slide-in from, relative to its resting position,
  // and where a slide-out ends; (0, 0) for a value outside the enumeration.
  engine::Vec2 slideInOffset(Posisi posisi) const;
  engine::Vec2 slideOutPosition(Posisi posisi) const;
  void completed(bool deactivate);

  engine::Vec2 defaultPosition{0, 0};
  bool playing = false;
};

}  // namespace Lumovara
