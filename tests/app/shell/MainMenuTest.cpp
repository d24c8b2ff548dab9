// The main menu in its real scene: the first visit's intro, later visits laid
// out at once, and Escape opening the pop-up with a banner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ads/AdInitializer.h"
#include "app/ads/BannerCoverage.h"
#include "app/ads/MyBannerAd.h"
#include "app/anim/CanvasAnimation.h"
#include "app/anim/PopUpManager.h"
#include "app/progress/ProgressStore.h"
#include "app/scenes/AppScenes.h"
#include "app/shell/MainMenu.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/host/Player.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/core/FreshDataFolder.h"
#include "support/core/LogCapture.h"

using namespace engine;
using Lumovara::CanvasAnimation;

namespace {

struct Menu {
  Player player;
  MainMenu* menu = nullptr;

  explicit Menu(bool firstVisit = true) {
    registerAppScenes();
    if (firstVisit) MainMenu::playIntroAgain();
    EXPECT_TRUE(player.loadScene("MainMenu"));
    menu = findObjectOfType<MainMenu>();
  }
  CanvasAnimation& panel(const char* name) {
    return *player.find(std::string("Canvas/") + name)->getComponent<CanvasAnimation>();
  }
  // The ad service, started as the app's first scene starts it.
  void startAds() {
    AdInitializer::resetForTests();
    player.find("Canvas")->addComponent<AdInitializer>();
    player.step();
  }
  float alpha(const char* name) { return CanvasGroup::effectiveAlpha(panel(name).node()); }
  bool sliding(const char* name) { return panel(name).isPlaying(); }
};

TEST(MainMenuTest, FirstVisitSpinsSettlesThenSlidesTheTitlesInOneAfterAnother) {
  Menu menu;
  RectTransform& icon = *menu.menu->icon;
  menu.player.stepSeconds(0.5);
  EXPECT_GT(std::fabs(icon.localEulerAngles.y), 1);  // turning
  EXPECT_NE(icon.node().parent(), &menu.menu->iconPlacement->node());
  for (const char* panel : {"title1", "title2", "menuGroup"}) {
    EXPECT_FALSE(menu.sliding(panel)) << panel;
    EXPECT_EQ(menu.alpha(panel), 0) << panel;
  }
  menu.player.stepSeconds(0.55);  // the spin is over: the icon settles into its place
  EXPECT_EQ(icon.node().parent(), &menu.menu->iconPlacement->node());
  EXPECT_FALSE(menu.sliding("title1"));
  menu.player.stepSeconds(0.5);
  EXPECT_NEAR(icon.localScale.x, MainMenu::kPlacedScale, 1e-4);
  EXPECT_TRUE(menu.sliding("title1"));
  EXPECT_EQ(menu.alpha("title1"), 1);
  EXPECT_FALSE(menu.sliding("title2"));
  EXPECT_EQ(menu.alpha("title2"), 0);  // waits, still transparent

  // Each panel starts once the one before has finished, and is opaque from then on.
  const char* order[] = {"title1", "title2", "menuGroup"};
  for (int link = 1; link < 3; ++link) {
    while (menu.sliding(order[link - 1])) menu.player.step();
    EXPECT_FALSE(menu.sliding(order[link]));
    menu.player.stepFrames(2);
    EXPECT_TRUE(menu.sliding(order[link])) << order[link];
    EXPECT_EQ(menu.alpha(order[link]), 1) << order[link];
  }
}

// The buttons' icons are drawn one a frame while the intro hides them, so the
// frame that shows them (the slide, or the menu loaded again) only copies them.
TEST(MainMenuTest, TheIntroDrawsTheIconsAheadOneAFrame) {
  Menu menu;
  const auto waiting = [&] {
    int count = 0;
    for (const Image* image : menu.player.find("Canvas")->getComponentsInChildren<Image>(true))
      count += image->sprite && !image->sprite->madePixels();
    return count;
  };
  const int hidden = waiting();
  // The four menu buttons', the parents' button's, the star and, since no
  // renderer drew it here, the app icon.
  EXPECT_EQ(hidden, 7);
  for (int frame = 1; frame <= hidden; ++frame) {
    menu.player.step();
    EXPECT_EQ(waiting(), hidden - frame) << "frame " << frame;
  }
  EXPECT_EQ(menu.alpha("menuGroup"), 0);  // all before anything showed them
}

TEST(MainMenuTest, LaterVisitsShowTheEndLayoutAtOnce) {
  { Menu first; }
  Menu later(false);
  later.player.step();
  RectTransform& icon = *later.menu->icon;
  EXPECT_EQ(icon.node().parent(), &later.menu->iconPlacement->node());
  EXPECT_NEAR(icon.localPosition().x, 0, 1e-3);
  EXPECT_NEAR(icon.localPosition().y, 0, 1e-3);
  EXPECT_NEAR(icon.localScale.x, MainMenu::kPlacedScale, 1e-6);
  for (const char* panel : {"title1", "title2", "menuGroup"}) {
    EXPECT_EQ(later.alpha(panel), 1) << panel;
    EXPECT_FALSE(later.sliding(panel)) << panel;
  }
  later.player.stepSeconds(2);
  EXPECT_NEAR(icon.localEulerAngles.y, 0, 1e-3);  // no spin
}

TEST(MainMenuTest, EscapeOpensThePopUpAndABannerOnlyWhileItIsHidden) {
  Menu menu(false);
  menu.startAds();
  auto* popUp = menu.menu->popUp.get();
  auto* banner = findObjectOfType<MyBannerAd>();
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(popUp->isShowing());
  EXPECT_EQ(banner->heldBanner(), nullptr);

  menu.player.pressEscape();
  EXPECT_FALSE(popUp->isShowing());  // the press alone does nothing
  menu.player.releaseEscape();
  EXPECT_TRUE(popUp->isShowing());
  const adsdk::BannerView* first = banner->heldBanner();
  EXPECT_NE(first, nullptr);

  menu.player.stepSeconds(0.5);
  menu.player.keyEscape();  // showing: neither again
  EXPECT_EQ(banner->heldBanner(), first);
  EXPECT_TRUE(popUp->isShowing());
}

TEST(MainMenuTest, ABannerAtTheTopCoversNoButtonWithThePopUpHiddenOrShown) {
  Menu menu(false);
  menu.startAds();
  EXPECT_EQ(app_ads_test::buttonsUnderATopBanner(menu.player), std::vector<std::string>{});
  menu.player.keyEscape();  // where the menu shows its own banner
  while (menu.menu->popUp->IsBusy()) menu.player.step();
  ASSERT_TRUE(menu.menu->popUp->isShowing());
  EXPECT_EQ(app_ads_test::buttonsUnderATopBanner(menu.player), std::vector<std::string>{});
}

TEST(MainMenuTest, ThePopUpsTidakClosesItAndItsYaQuits) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yaBtn" : "tidakBtn");
    Menu menu(false);
    Ref<Lumovara::PopUpManager> popUp = menu.menu->popUp;
    menu.player.keyEscape();
    while (popUp->IsBusy()) menu.player.step();
    ASSERT_TRUE(popUp->isShowing());
    std::string error;
    ASSERT_TRUE(menu.player.tap(yes ? "yaBtn" : "tidakBtn", &error)) << error;
    menu.player.stepFrames(2);
    while (popUp && popUp->IsBusy()) menu.player.step();
    EXPECT_EQ(menu.player.quitRequested(), yes);
    EXPECT_EQ(popUp && popUp->isShowing(), yes);
  }
}

// Keluar asks as Escape does, and quits only on Ya.
TEST(MainMenuTest, KeluarAsksBeforeTheAppIsLeft) {
  Menu menu(false);
  Ref<Lumovara::PopUpManager> popUp = menu.menu->popUp;
  menu.player.step();
  std::string error;
  ASSERT_TRUE(menu.player.tap("keluarBtn", &error)) << error;
  while (popUp->IsBusy()) menu.player.step();
  EXPECT_TRUE(popUp->isShowing());
  EXPECT_FALSE(menu.player.quitRequested());
  ASSERT_TRUE(menu.player.tap("yaBtn", &error)) << error;
  menu.player.stepFrames(2);
  EXPECT_TRUE(menu.player.quitRequested());
}

TEST(MainMenuTest, TheMenuSaysHowManyLettersAreDone) {
  testing_support::FreshDataFolder data;
  for (int form = 0; form < ProgressRecord::kFormCount; ++form)
    ProgressStore().recordTraced("ba", form, 3);
  ProgressStore().recordTraced("ta", 0, 3);  // begun, not done
  Menu menu(false);
  menu.player.step();
  EXPECT_EQ(
      menu.player.find("Canvas/menuGroup/progressLine/summaryText")->getComponent<Text>()->text,
      "1 / 28 huruf");
}

}  // namespace
