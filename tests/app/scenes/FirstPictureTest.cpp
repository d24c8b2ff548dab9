// A scene loaded in the middle of a run (a button, a script's load line) is
// drawn in the frame that loads it as its first frame shows it: nothing its
// start hooks hide (a pop-up card, the dimmer under it) flashes up first.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scenes/AppScenes.h"
#include "app/shell/MainMenu.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Player.h"
#include "engine/render/OffscreenRenderer.h"
#include "support/core/Program.h"
#include "support/gfx/PngPixels.h"
#include "support/host/SceneFixture.h"

namespace {

constexpr int kWidth = 216;
constexpr int kHeight = 384;

// A player drawn offscreen on a small screen, in an empty scene of its own.
std::unique_ptr<engine::Player> drawnPlayer() {
  engine::PlayerOptions options;
  options.screenWidth = kWidth;
  options.screenHeight = kHeight;
  auto player = testing_support::playScene([](engine::Scene&) {}, options);
  player->setRenderer(std::make_unique<engine::OffscreenRenderer>(kWidth, kHeight));
  return player;
}

gfx_testing::PngPixels shot(engine::Player& player, const testing_support::TempDir& folder,
                            const std::string& name) {
  const std::string path = (folder.path() / (name + ".png")).string();
  EXPECT_TRUE(player.screenshot(path));
  return gfx_testing::PngPixels(path);
}

TEST(FirstPictureTest, TheFrameThatLoadsASceneDrawsItAsItsFirstFrameDoes) {
  registerAppScenes();
  // Scenes whose first frames stand still, each with a pop-up that start
  // hides; the menu's intro, which moves from its first frame on, is spent.
  MainMenu::playIntroAgain();
  ASSERT_TRUE(engine::Player().loadScene("MainMenu"));
  testing_support::TempDir folder;
  for (const char* scene : {"MainMenu", "AnimationDemo"}) {
    SCOPED_TRACE(scene);
    auto loading = drawnPlayer();
    loading->step();
    engine::SceneManager::loadScene(scene);  // at the end of the next frame, as a button does
    loading->step();
    const auto inLoadFrame = shot(*loading, folder, "load");

    auto fresh = drawnPlayer();
    ASSERT_TRUE(fresh->loadScene(scene));
    fresh->step();
    const auto firstFrame = shot(*fresh, folder, "first");

    ASSERT_TRUE(inLoadFrame) << inLoadFrame.error;
    ASSERT_TRUE(firstFrame) << firstFrame.error;
    EXPECT_TRUE(inLoadFrame.rgba == firstFrame.rgba);
  }
}

}  // namespace
