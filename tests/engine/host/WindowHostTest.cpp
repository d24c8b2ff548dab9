#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/SceneManager.h"
#include "engine/host/WindowHost.h"
#include "engine/render/WindowRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "support/core/Program.h"
#include "support/render/OffscreenFixture.h"

using namespace engine;
using namespace gfx_testing;

namespace {

// SDL's dummy video driver: a real window and renderer without a display.
class WindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SceneManager::registerScene("WindowHostTestScene", [this](Scene& scene) {
      Node& canvas = scene.createRoot("Canvas");
      canvas.addComponent<Canvas>();
      Image& button = addImage(canvas, "button", {1, 0, 0, 1});
      button.rect().anchorMin = {0, 0};
      button.rect().anchorMax = {0.5f, 0.5f};
      button.rect().sizeDelta = {0, 0};
      Button& b = button.node().addComponent<Button>();
      b.onClick.addListener(b, [this] { ++clicks; });
    });
    host = std::make_unique<WindowHost>(PlayerOptions{});
    host->player().loadScene("WindowHostTestScene");
  }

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
  push(SDL_MOUSEBUTTONUP, 100, 900);
  host->frame(1.0 / 60);
  EXPECT_EQ(clicks, 1);

  push(SDL_MOUSEBUTTONDOWN, 100, 100);
  host->frame(1.0 / 60);
  push(SDL_MOUSEBUTTONUP, 100, 100);
  host->frame(1.0 / 60);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowHostTest, OnlyFramesThatChangeThePictureArePainted) {
  const WindowRenderer& window = host->renderer();
  auto presents = [&](auto&& change) {
    const long before = window.presentedFrames();
    change();
    host->frame(1.0 / 60);
    return window.presentedFrames() - before;
  };
  EXPECT_EQ(presents([] {}), 1);  // the first
  EXPECT_EQ(presents([] {}), 0);
  EXPECT_EQ(presents([this] { push(SDL_MOUSEMOTION, 400, 100); }), 0);  // over nothing
  Image& button = *host->player().find("Canvas/button")->getComponent<Image>();
  EXPECT_EQ(presents([&] { button.color = {0, 1, 0, 1}; }), 1);
  EXPECT_EQ(presents([this] { push(SDL_MOUSEBUTTONDOWN, 100, 900); }), 1);  // pressed tint
  EXPECT_EQ(presents([this] { push(SDL_MOUSEBUTTONUP, 100, 900); }), 1);
  EXPECT_EQ(presents([] {}), 0);
  EXPECT_EQ(presents([this] {
              SDL_Event exposed{};
              exposed.type = SDL_WINDOWEVENT;
              exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
              SDL_PushEvent(&exposed);
            }),
            1);
  EXPECT_EQ(presents([this] { SDL_SetWindowSize(host->renderer().window(), 500, 900); }), 1);
  EXPECT_EQ(presents([] {}), 0);
}

TEST_F(WindowHostTest, WorkThatCanWaitRunsOnceTheFirstFrameIsShown) {
  host.reset();
  ProgramOptions options;
  options.seconds = 0.1;
  std::vector<long> presentedThen;
  EXPECT_EQ(WindowHost::run(options, "WindowHostTestScene", "test",
                            [&](WindowHost& shown) {
                              presentedThen.push_back(shown.renderer().presentedFrames());
                            }),
            0);
  EXPECT_EQ(presentedThen, std::vector<long>{1});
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
  host->player().runtime().requestQuit();
  EXPECT_FALSE(host->frame(1.0 / 60));
}

}  // namespace

namespace {

// Changes a little of the picture every frame, a different part each time.
class Changer : public ComponentOf<Changer> {
 public:
  Ref<Node> slider, spinner, label;
  std::shared_ptr<Texture> canvas;
  int frame = 0;
  void update() override {
    ++frame;
    slider->rect().anchoredPosition.x = 40.0f + (frame * 37) % 400;
    if (frame % 3 == 0) spinner->rect().localEulerAngles.z += 7;
    if (frame % 5 == 0) label->getComponent<Text>()->color = {0.1f * (frame % 10), 0.2f, 0.6f, 1};
    // A stroke on the canvas, shown scaled: its block alone is applied.
    const int x = (frame * 13) % 60, y = (frame * 7) % 40;
    for (int dy = 0; dy < 6; ++dy)
      for (int dx = 0; dx < 6; ++dx) canvas->setPixel(x + dx, y + dy, {1, 0.2f, 0.4f, 1});
    canvas->apply({x, y, 6, 6});
  }
};

TEST(WindowPaintTest, AFramePaintedInPartsIsTheFramePaintedWhole) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SceneManager::registerScene("WindowPaintTestScene", [](Scene& scene) {
    Node& root = scene.createRoot("Canvas");
    root.addComponent<Canvas>();
    addImage(root, "Background", {1, 0.96f, 0.9f, 1}).rect().stretch();
    Node& area = root.addChild("canvas");
    area.rect().place({0.5f, 0.5f}, {0, 100}, {700, 500});  // 64 x 48 texels, scaled up
    auto canvas = std::make_shared<Texture>(64, 48, Color::white());
    area.addComponent<RawImage>().texture = canvas;
    Image& under = addImage(root, "tint", {0.2f, 0.5f, 0.9f, 0.5f});
    under.rect().place({0.5f, 0.5f}, {0, 150}, {500, 300});
    under.blend = Graphic::Blend::Multiply;
    Image& slider = addImage(root, "slider", {0.9f, 0.3f, 0.1f, 0.7f});
    slider.rect().place({0, 0.5f}, {40, -300}, {160, 160});
    Image& spinner = addImage(root, "spinner", {0.1f, 0.6f, 0.3f, 1});
    spinner.rect().place({0.5f, 0}, {0, 300}, {200, 120});
    Node& label = root.addChild("label");
    label.rect().place({0.5f, 1}, {0, -200}, {900, 160});
    Text& text = label.addComponent<Text>();
    text.text = "Huruf \u0628\u064E";
    text.font = "arabic";
    text.fontSize = 90;
    Changer& changer = root.addComponent<Changer>();
    changer.slider = &slider.node();
    changer.spinner = &spinner.node();
    changer.label = &label;
    changer.canvas = canvas;
  });
  WindowHost host(PlayerOptions{}, 270, 480);
  host.player().loadScene("WindowPaintTestScene");
  testing_support::TempDir folder;
  const std::string whole = (folder.path() / "whole.png").string();
  for (int frame = 0; frame < 24; ++frame) {
    host.frame(1.0 / 60);
    SDL_Surface* window = SDL_GetWindowSurface(host.renderer().window());
    ASSERT_NE(window, nullptr);
    SurfacePtr parts(SDL_ConvertSurfaceFormat(window, SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_TRUE(host.player().screenshot(whole));  // painted whole
    const PngPixels shot(whole);
    ASSERT_TRUE(shot && parts);
    int differing = 0;
    for (int y = 0; y < shot.height(); ++y)
      differing += std::memcmp(static_cast<const uint8_t*>(parts->pixels) + y * parts->pitch,
                               &shot.at(0, y)[0], static_cast<size_t>(shot.width()) * 4) != 0;
    EXPECT_EQ(differing, 0) << "rows differ in frame " << frame;
  }
}

TEST(WindowHostNoDisplayTest, RefusesToRunAWindowNobodyCanSee) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  try {
    WindowHost host{PlayerOptions{}};
    FAIL() << "a window opened without a display";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("display"), std::string::npos) << e.what();
  }
}

}  // namespace
