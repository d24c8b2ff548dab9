/*
 * Slides a panel by setting and tweening its anchoredPosition between defaultPosition and a point
 * beyond the screen's edge. Both directions set playing, work out the far point from the screen's
 * size and the panel's scaled size at that moment, and end in completed, which clears playing,
 * runs OnCompleteEvent and, after a slide out, deactivates the panel. stopAnimation is the other
 * way to finish: it cuts the tween short and skips completed.
 */
#include "app/anim/SlideAnimation.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "tween/Tweens.h"

namespace Lumovara {

namespace {

// The screen in pixels and the panel's scaled size, read when a slide starts.
struct Extent {
  int screenWidth, screenHeight;
  float width, height;
};

Extent extentOf(const engine::RectTransform& rect) {
  const engine::Runtime& runtime = engine::Runtime::require();
  const engine::Vec2 size = rect.size();
  return {runtime.screenWidth(), runtime.screenHeight(), size.x * rect.localScale.x,
          size.y * rect.localScale.y};
}

}  // namespace

// Positive x is right and positive y is up. For a screen 1080 wide and a panel 600 wide at scale
// 0.5, right is 1080 + 300 = 1380.
engine::Vec2 SlideAnimation::slideInOffset(Posisi posisi) const {
  const Extent e = extentOf(rect());
  const float right = static_cast<float>(e.screenWidth) + e.width;
  const float up = static_cast<float>(e.screenHeight) + e.height;
  switch (posisi) {
    case Posisi::ATAS: return {0, up};
    case Posisi::BAWAH: return {0, -up};
    case Posisi::KIRI: return {-right, 0};
    case Posisi::KANAN: return {right, 0};
    case Posisi::ATAS_KANAN: return {right, up};
    case Posisi::ATAS_KIRI: return {-right, up};
    case Posisi::BAWAH_KANAN: return {right, -up};
    case Posisi::BAWAH_KIRI: return {-right, -up};
  }
  return {0, 0};
}

// On a 1080 by 1921 screen an unscaled 200 by 100 panel leaving by ATAS_KANAN ends at (540 + 200,
// 960 + 100) = (740, 1060); by ATAS it ends at (0, 2021).
engine::Vec2 SlideAnimation::slideOutPosition(Posisi posisi) const {
  const Extent e = extentOf(rect());
  const float right = static_cast<float>(e.screenWidth) + e.width;
  const float up = static_cast<float>(e.screenHeight) + e.height;
  // The diagonals go half as far: whole pixels, the odd one dropped.
  const float halfRight = static_cast<float>(e.screenWidth / 2) + e.width;
  const float halfUp = static_cast<float>(e.screenHeight / 2) + e.height;
  switch (posisi) {
    case Posisi::ATAS: return {0, up};
    case Posisi::BAWAH: return {0, -up};
    case Posisi::KIRI: return {-right, 0};
    case Posisi::KANAN: return {right, 0};
    case Posisi::ATAS_KANAN: return {halfRight, halfUp};
    case Posisi::ATAS_KIRI: return {-halfRight, halfUp};
    case Posisi::BAWAH_KANAN: return {halfRight, -halfUp};
    case Posisi::BAWAH_KIRI: return {-halfRight, -halfUp};
  }
  return {0, 0};
}

void SlideAnimation::slideIn(Posisi posisi, bool bounce) {
  playing = true;
  engine::RectTransform& panel = rect();
  panel.anchoredPosition = defaultPosition + slideInOffset(posisi);
  tween::anchoredPosition(panel, defaultPosition, duration)
      .setEase(bounce ? tween::Ease::OutElastic : tween::Ease::OutCirc)
      .onComplete(*this, [this] { completed(false); });
}

void SlideAnimation::slideOut(Posisi posisi) {
  playing = true;
  // The end is a position of its own, not an offset from the resting one.
  tween::anchoredPosition(rect(), slideOutPosition(posisi), duration).onComplete(*this, [this] {
    completed(true);
  });
}

void SlideAnimation::completed(bool deactivate) {
  // Cleared before the event runs, so that a callback asking isPlaying() gets false. The panel is
  // still active then, since deactivation comes last.
  playing = false;
  OnCompleteEvent.run();
  if (deactivate) node().setActive(false);
}

void SlideAnimation::stopAnimation() {
  // The tween has to go first, or it would move the panel away from rest again.
  tween::killNode(node());
  rect().anchoredPosition = defaultPosition;
  playing = false;
}

void SlideAnimation::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("duration", duration);
  visitor.field("defaultPosition", defaultPosition);
}

}  // namespace Lumovara
