/*
 * Plays the menu's opening and asks before leaving. On the first run awake starts a chain in which
 * each step begins when the last one's tween completes: the icon spins, settles into its place,
 * and then the titles and the menu slide in. Later runs jump to the end state. The leave button
 * and Escape both end in AskToLeave.
 */
#include "app/shell/MainMenu.h"

#include "app/ads/MyBannerAd.h"
#include "app/anim/CanvasAnimation.h"
#include "app/anim/PopUpManager.h"
#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "tween/Tweens.h"

using Posisi = Lumovara::SlideAnimation::Posisi;

void MainMenu::awake() {
  myBannerAd = engine::findObjectOfType<MyBannerAd>(true);
  if (keluarBtn) keluarBtn->onClick.addListener(*this, [this] { KeluarClick(); });
  if (!isFirstTime) {
    placeIcon();
    for (const auto& panel : {title1, title2, menuGroup})
      if (panel) panel->alphaToMax();
    return;
  }
  isFirstTime = false;
  if (!icon) return;
  // 720 degrees about y is two whole turns.
  tween::worldRotation(*icon, {0, 720, 0}, kSpinSeconds, tween::RotateMode::Beyond360)
      .onComplete(*this, [this] { settleIcon(); });
}

void MainMenu::settleIcon() {
  if (!icon || !iconPlacement) return;
  // Moved under the placement node first, since the zero position and the scale below are relative
  // to the parent.
  icon->node().setParent(iconPlacement->node(), true);
  tween::scale(*icon, {kPlacedScale, kPlacedScale, kPlacedScale}, kSettleSeconds);
  // Both tweens last kSettleSeconds, so waiting for this one alone covers the scaling.
  tween::localPosition(*icon, {0, 0, 0}, kSettleSeconds).onComplete(*this, [this] {
    slideTitlesIn();
  });
}

void MainMenu::slideTitlesIn() {
  if (!title1 || !title2 || !menuGroup) return;
  title1->slideIn(Posisi::KANAN, false);
  title2->slideIn(Posisi::KANAN, *title1, false);
  menuGroup->slideIn(Posisi::KANAN, *title2, false);
}

// Gives at once what settleIcon reaches by tweens, so the two must keep the same targets.
void MainMenu::placeIcon() {
  if (!icon || !iconPlacement) return;
  icon->node().setParent(iconPlacement->node(), true);
  icon->setLocalPosition({0, 0, 0});
  icon->localScale = {kPlacedScale, kPlacedScale, kPlacedScale};
}

void MainMenu::update() {
  if (engine::Input::escapeReleasedThisFrame()) AskToLeave();
}

void MainMenu::KeluarClick() { AskToLeave(); }

void MainMenu::AskToLeave() {
  // While the pop-up shows, another Escape or click neither opens it again nor asks for another
  // banner.
  if (!popUp || popUp->isShowing()) return;
  popUp->show(0);
  if (myBannerAd) myBannerAd->ShowBannerAd();
}

void MainMenu::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("icon", icon);
  visitor.field("iconPlacement", iconPlacement);
  visitor.field("title1", title1);
  visitor.field("title2", title2);
  visitor.field("menuGroup", menuGroup);
  visitor.field("popUp", popUp);
  visitor.field("keluarBtn", keluarBtn);
}
