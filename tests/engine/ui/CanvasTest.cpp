/*
 * Drives one scene per table row through a FrameDriver and compares the canvas's scale factor and
 * laid-out width with hand-worked values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/FrameDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "support/core/SceneFixture.h"

using namespace engine;

namespace {

TEST(CanvasTest, ScalesTheReferenceResolutionToTheScreenByItsMode) {
  const struct {
    const char* name;
    int width, height;
    Canvas::ScaleMode mode;
    float match;
    // The numbers rest on a 1080 x 1920 reference: a 540 x 1920 screen gives ratios of 0.5 and 1,
    // so Expand takes the smaller, Shrink the larger, and a match of 0.5 their geometric mean,
    // sqrt(0.5 * 1).
    float scale;
  } cases[] = {
      {"half size, expand", 540, 960, Canvas::ScaleMode::Expand, 0, 0.5f},
      {"narrow screen, expand: all of it shows", 540, 1920, Canvas::ScaleMode::Expand, 0, 0.5f},
      {"narrow screen, shrink: it fills the height", 540, 1920, Canvas::ScaleMode::Shrink, 0, 1},
      {"narrow screen, halfway between width and height", 540, 1920,
       Canvas::ScaleMode::MatchWidthOrHeight, 0.5f, std::sqrt(0.5f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node* root = nullptr;
    PlayerOptions options;
    options.screenWidth = c.width;
    options.screenHeight = c.height;
    auto player = testing_support::driveScene(
        [&](Scene& scene) {
          root = &scene.createRoot("Canvas");
          Canvas& canvas = root->addComponent<Canvas>();
          canvas.scaleMode = c.mode;
          canvas.matchWidthOrHeight = c.match;
        },
        options);
    EXPECT_FLOAT_EQ(root->getComponent<Canvas>()->scaleFactor(), c.scale);
    // The canvas is measured in its own units, so 540 pixels at a scale of 0.5 must read as 1080.
    EXPECT_FLOAT_EQ(root->rect().size().x, c.width / c.scale);
  }
}

}  // namespace
