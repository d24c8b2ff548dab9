/*
 * A scene with one image at the top is run without a window, driven by a small script that waits
 * and then takes a shot. The PNG it leaves is loaded with SDL_image and checked for size and for
 * one pixel. Script, scene registration and options must be in place before the run starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <SDL2/SDL_image.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/OffscreenFixture.h"
#include "engine/gfx/SdlHandles.h"

using namespace engine;
using namespace gfx_testing;

namespace {

TEST(HeadlessShotTest, ShotLinesWritePngsOfTheHeadlessScreenSize) {
  const auto folder = std::filesystem::temp_directory_path() / "hijaiyah-headless-shots";
  // A first.png left by an earlier run could pass the checks even if this run wrote nothing.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto script = folder / "tour.txt";
  // The temporary stream closes at the end of the statement, so the script is on disk before the
  // run reads it.
  std::ofstream(script) << "wait 0.1\nshot first\n";
  SceneManager::registerScene("HeadlessShotScene", [](Scene& scene) {
    Node& canvas = scene.createRoot("Canvas");
    canvas.addComponent<Canvas>();
    addImage(canvas, "top", {0, 1, 0, 1}).rect().place({0.5f, 1}, {0, -100}, {1080, 200});
  });

  ProgramOptions options;
  options.headless = true;
  options.script = script.string();
  options.screenshotDir = (folder / "shots").string();
  options.screenWidth = 270;
  options.screenHeight = 480;
  ASSERT_EQ(HeadlessHost::run(options, "HeadlessShotScene"), 0);

  SurfacePtr shot(IMG_Load((folder / "shots" / "first.png").c_str()));
  ASSERT_TRUE(shot) << IMG_GetError();
  EXPECT_EQ(shot->w, 270);
  EXPECT_EQ(shot->h, 480);
  // RGBA32 fixes the byte order in memory as R, G, B, A on any platform, so index 1 below is
  // green.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0));
  EXPECT_EQ(static_cast<const uint8_t*>(rgba->pixels)[1], 255);  // green along the top
  std::filesystem::remove_all(folder);
}

}  // namespace
