/*
 * A real WindowHost is driven one frame at a time on SDL's dummy driver, with input fed through
 * SDL's event queue. Each fixture test gets a new host with a scene whose red button fills the
 * lower-left quarter. The tests follow window size, clicks, screenshots and the two ways of
 * quitting, where frame returns false to end the loop. A separate test without the fixture expects
 * the host to refuse to start when there is no display.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/SceneManager.h"
#include "engine/host/WindowHost.h"
#include "engine/render/WindowRenderer.h"
#include "engine/ui/Button.h"
#include "support/core/Program.h"
#include "support/render/OffscreenFixture.h"

using namespace engine;
using namespace gfx_testing;

namespace {

// SDL's dummy video driver: a real window and renderer without a display.
class WindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its video driver when video starts, so this must come before the host is made; the
    // final 1 replaces a value already set.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SceneManager::registerScene("WindowHostTestScene", [this](Scene& scene) {
      Node& canvas = scene.createRoot("Canvas");
      canvas.addComponent<Canvas>();
      Image& button = addImage(canvas, "button", {1, 0, 0, 1});
      // Anchors from 0 to half with no extra size cover 270 x 480 of the 540 x 960 window, and
      // keep to a quarter when it is resized.
      button.rect().anchorMin = {0, 0};
      button.rect().anchorMax = {0.5f, 0.5f};
      button.rect().sizeDelta = {0, 0};
      Button& b = button.node().addComponent<Button>();
      b.onClick.addListener(b, [this] { ++clicks; });
    });
    host = std::make_unique<WindowHost>(PlayerOptions{});
    host->player().loadScene("WindowHostTestScene");
  }

  // This only queues the event; the tests run a frame afterwards for the host to take it in.
  void push(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }

  std::unique_ptr<WindowHost> host;
  int clicks = 0;
};

TEST_F(WindowHostTest, OpensAPortraitWindowWhoseSizeIsTheScreen) {
  ASSERT_TRUE(host->frame(1.0 / 60));
  EXPECT_EQ(host->player().runtime().screenWidth(), 540);
  EXPECT_EQ(host->player().runtime().screenHeight(), 960);

  // The new size is expected to reach the runtime with the next frame.
  SDL_SetWindowSize(host->renderer().window(), 600, 800);
  ASSERT_TRUE(host->frame(1.0 / 60));
  EXPECT_EQ(host->player().runtime().screenWidth(), 600);
  EXPECT_EQ(host->player().runtime().screenHeight(), 800);
}

TEST_F(WindowHostTest, MouseClicksReachTheUiWithYUp) {
  host->frame(1.0 / 60);
  // Window y grows downwards: the lower-left quarter is near the window's bottom.
  push(SDL_MOUSEBUTTONDOWN, 100, 900);
  host->frame(1.0 / 60);
  // Press and release are given a frame each, and the click is counted after the release.
  push(SDL_MOUSEBUTTONUP, 100, 900);
  host->frame(1.0 / 60);
  EXPECT_EQ(clicks, 1);

  // The y of 100 from the top is 860 from the bottom, above the button's 480, so the count stays
  // at 1; the earlier 900 was 60 from the bottom.
  push(SDL_MOUSEBUTTONDOWN, 100, 100);
  host->frame(1.0 / 60);
  push(SDL_MOUSEBUTTONUP, 100, 100);
  host->frame(1.0 / 60);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowHostTest, ScreenshotOfTheWindowShowsTheLastFrame) {
  host->frame(1.0 / 60);
  testing_support::TempDir folder;
  const std::string path = (folder.path() / "window.png").string();
  ASSERT_TRUE(host->player().screenshot(path));
  const PngPixels shot(path);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot.width(), 540);
  EXPECT_EQ(shot.height(), 960);
  // Screenshot rows run from the top like window rows, so (100, 900) is on the red button and
  // (100, 100) is off it.
  EXPECT_EQ(shot.at(100, 900)[0], 255);
  EXPECT_EQ(shot.at(100, 100)[0], 0);
}

TEST_F(WindowHostTest, ClosingTheWindowEndsTheLoop) {
  EXPECT_TRUE(host->frame(1.0 / 60));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(host->frame(1.0 / 60));
}

TEST_F(WindowHostTest, QuittingTheAppEndsTheLoop) {
  EXPECT_TRUE(host->frame(1.0 / 60));
  // The request comes between frames, and the very next frame reports the end.
  host->player().runtime().requestQuit();
  EXPECT_FALSE(host->frame(1.0 / 60));
}

}  // namespace

namespace {

TEST(WindowHostNoDisplayTest, RefusesToRunAWindowNobodyCanSee) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // The fixture sets this variable for the whole process, so it has to go or the dummy driver
  // would still open a window.
  unsetenv("SDL_VIDEODRIVER");
  try {
    WindowHost host{PlayerOptions{}};
    FAIL() << "a window opened without a display";
  } catch (const std::runtime_error& e) {
    // The message must mention the display, so a runtime_error for some other cause does not pass.
    EXPECT_NE(std::string(e.what()).find("display"), std::string::npos) << e.what();
  }
}

}  // namespace
