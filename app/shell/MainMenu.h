#pragma once

#include "engine/core/Component.h"

class MyBannerAd;

namespace Lumovara {
class CanvasAnimation;
class PopUpManager;
}  // namespace Lumovara

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

// The main menu. The first time it is shown in a run, the app icon spins two
// turns, shrinks into its place, and the two titles and the menu slide in from
// the right one after the other; on later visits that end layout is there at
// once. Escape (Android back) and the Keluar button open the pop-up's first
// content, which asks before the app is left, and a banner.
class MainMenu : public engine::ComponentOf<MainMenu> {
 public:
  engine::Ref<engine::RectTransform> icon;
  engine::Ref<engine::RectTransform> iconPlacement;
  engine::Ref<Lumovara::CanvasAnimation> title1;
  engine::Ref<Lumovara::CanvasAnimation> title2;
  engine::Ref<Lumovara::CanvasAnimation> menuGroup;
  engine::Ref<Lumovara::PopUpManager> popUp;
  engine::Ref<engine::Button> keluarBtn;

  static constexpr float kSpinSeconds = 1;
  static constexpr float kSettleSeconds = 0.5f;
  static constexpr float kPlacedScale = 0.25f;

  void awake() override;
  void update() override;
  void visitFields(engine::FieldVisitor& visitor) override;

  // The next menu plays the intro again, as at the start of a run (tests).
  static void playIntroAgain() { isFirstTime = true; }

 private:
  void settleIcon();
  void slideTitlesIn();
  void placeIcon();
  void KeluarClick();
  // The pop-up asking whether to leave, unless it is up already.
  void AskToLeave();

  static inline bool isFirstTime = true;  // one intro a run of the app
  engine::Ref<MyBannerAd> myBannerAd;
};
