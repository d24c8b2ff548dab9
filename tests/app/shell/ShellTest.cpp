/*
 * Covers the version label, the splash screen's timing, the ways back from a lesson to the main
 * menu, and the drawn app icon. The scene tests run a Player without a window and advance its time
 * by hand, so delays are exact. Application info and the scene registry outlive a single test, so
 * what one test configures or registers has to be restored or registered again for the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/AppScenes.h"
#include "app/shell/AppIcon.h"
#include "app/shell/VersionTracker.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Player.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "support/host/SceneFixture.h"

using namespace engine;

namespace {

// Restores the application info a test changes.
struct InfoScope {
  // Taken when the scope is created, so the scope must come before the first configure(); the
  // destructor restores it however the test ends.
  Application::Info saved = Application::info();
  ~InfoScope() { Application::configure(saved); }
};

TEST(VersionTrackerTest, ShowsTheVersionWithADebugSuffixInDevelopmentBuilds) {
  InfoScope scope;
  for (bool development : {false, true}) {
    // Starts from the current info so that only the version and the build kind differ.
    Application::Info info = Application::info();
    info.version = "2.3.4";
    info.developmentBuild = development;
    // Must come before the scene is played, because the label is read right after playScene() with
    // no further step.
    Application::configure(info);
    Ref<Text> label;
    auto player = testing_support::playScene([&](Scene& scene) {
      Node& root = scene.createRoot("root");
      label = &root.addChild("versionText").addComponent<Text>();
      root.addComponent<VersionTracker>().versionText = label;
    });
    EXPECT_EQ(label->text, development ? "Version: 2.3.4 (Debug)" : "Version: 2.3.4");
  }
}

TEST(SplashSceneTest, ReachesTheMainMenuAtThreeSecondsWhateverTheIconDoes) {
  registerAppScenes();
  int menus = 0;
  // Registered after the app's scenes so that this one takes the name MainMenu; it counts the
  // loads and builds only one node.
  SceneManager::registerScene("MainMenu", [&](Scene& scene) {
    ++menus;
    scene.createRoot("menu");
  });
  Player player;
  ASSERT_TRUE(player.loadScene("Splash"));
  auto* icon = player.find("iconImage")->getComponent<CanvasGroup>();
  EXPECT_EQ(icon->alpha, 0);
  player.stepSeconds(1.05);
  EXPECT_FLOAT_EQ(icon->alpha, 1);
  // A switch to the menu that hung on the icon's own animation would stop here.
  player.find("iconImage")->setActive(false);  // whatever the icon does
  // 1.05 + 1.9 = 2.95 s, just short of the three seconds; the next 0.1 s passes them.
  player.stepSeconds(1.9);
  EXPECT_EQ(menus, 0);
  player.stepSeconds(0.1);
  EXPECT_EQ(menus, 1);
  EXPECT_NE(player.find("menu"), nullptr);
}

TEST(LessonSceneTest, TheMenuButtonAndEscapeGoBackToTheMainMenu) {
  registerAppScenes();
  for (const char* lesson : {"ReadingLesson", "TracingPractice", "CopyPractice"}) {
    for (const bool escape : {false, true}) {
      SCOPED_TRACE(std::string(lesson) + (escape ? " by Escape" : " by menuBtn"));
      // A fresh player for each of the six runs, so none starts in the menu the last one reached.
      Player player;
      ASSERT_TRUE(player.loadScene(lesson));
      player.step();
      if (escape) {
        player.keyEscape();
      } else {
        std::string error;
        EXPECT_TRUE(player.tap("Canvas/menuBtn", &error)) << error;
      }
      player.step();
      EXPECT_EQ(player.runtime().scene()->name(), "MainMenu");
    }
  }
}

TEST(AppIconTest, IsARoundedTileWithALightLetterInTheMiddle) {
  Player player;  // glyphs come from the font library, which needs no window
  const auto icon = AppIcon::make(128);
  ASSERT_EQ(icon->width(), 128);
  EXPECT_EQ(icon->getPixel(0, 0).a, 0);   // the corner is cut round
  EXPECT_EQ(icon->getPixel(64, 4).a, 1);  // the tile
  float brightest = 0;
  // Takes the brightest red in one column, so the letter may shift up or down without failing the
  // test.
  for (int y = 30; y < 100; ++y) brightest = std::max(brightest, icon->getPixel(66, y).r);
  EXPECT_GT(brightest, 0.95f);  // the white alif crosses the middle
}

}  // namespace
