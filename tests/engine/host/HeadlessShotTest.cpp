/*
 * A script with a wait and a shot drives a headless run of a one-image scene, and the PNG it
 * writes is read back. The picture must have the size given in the options and show the image
 * along its top edge. The script and the scene have to exist before the run starts.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/host/HeadlessHost.h"
#include "support/core/Program.h"
#include "support/render/OffscreenFixture.h"

using namespace engine;
using namespace gfx_testing;

namespace {

TEST(HeadlessShotTest, ShotLinesWritePngsOfTheHeadlessScreenSize) {
  testing_support::TempDir folder;
  const auto script = folder.file("tour.txt", "wait 0.1\nshot first\n");
  SceneManager::registerScene("HeadlessShotScene", [](Scene& scene) {
    Node& canvas = scene.createRoot("Canvas");
    canvas.addComponent<Canvas>();
    addImage(canvas, "top", {0, 1, 0, 1}).rect().place({0.5f, 1}, {0, -100}, {1080, 200});
  });

  ProgramOptions options;
  options.headless = true;
  options.script = script.string();
  options.screenshotDir = (folder.path() / "shots").string();
  options.screenWidth = 270;
  options.screenHeight = 480;
  // The run returns once the script and scene are done with, so the file can be read straight
  // after.
  ASSERT_EQ(HeadlessHost::run(options, "HeadlessShotScene"), 0);

  const PngPixels shot((folder.path() / "shots" / "first.png").string());
  ASSERT_TRUE(shot) << shot.error;
  EXPECT_EQ(shot.width(), 270);
  EXPECT_EQ(shot.height(), 480);
  // Row 0 is the top of the file, and index 1 is the green byte.
  EXPECT_EQ(shot.at(0, 0)[1], 255);  // green along the top
}

}  // namespace
