#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "support/OffscreenFixture.h"
#include "support/Program.h"

using namespace engine;
using namespace gfx_testing;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlack = Color::black();

// Columns with ink along the middle row.
int inkedColumns(const OffscreenScene& scene, int row) {
  int count = 0;
  for (int x = 0; x < scene.renderer->width(); ++x)
    if (!isColor(scene.pixel(x, row), kBlack)) ++count;
  return count;
}

TEST(OffscreenRendererTest, RedImageInTheLowerLeftQuarterStaysThereOnScreenAndInThePng) {
  OffscreenScene scene([](Node& canvas) {
    Image& red = addImage(canvas, "red", kRed);
    red.rect().anchorMin = {0, 0};
    red.rect().anchorMax = {0.5f, 0.5f};
    red.rect().sizeDelta = {0, 0};
  });
  struct Probe {
    int x, y;
    bool red;
  };
  const Probe probes[] = {{0, 0, true},      {107, 191, true}, {50, 100, true}, {108, 100, false},
                          {50, 192, false},  {200, 380, false}, {200, 10, false}, {10, 380, false}};
  for (const Probe& p : probes)
    EXPECT_EQ(isColor(scene.pixel(p.x, p.y), kRed), p.red) << p.x << ", " << p.y;

  // The file is top row first, as PNGs are: red at the bottom of the picture.
  testing_support::TempDir folder;
  const std::string path = (folder.path() / "lower-left.png").string();
  std::string error;
  ASSERT_TRUE(scene.renderer->saveScreenshot(path, error)) << error;
  const PngPixels file(path);
  ASSERT_TRUE(file);
  ASSERT_EQ(file.width(), 216);
  ASSERT_EQ(file.height(), 384);
  EXPECT_EQ(file.at(10, 383)[0], 255);  // bottom-left: red
  EXPECT_EQ(file.at(10, 0)[0], 0);      // top-left: black
  EXPECT_EQ(file.at(200, 383)[0], 0);   // bottom-right: black
}

TEST(OffscreenRendererTest, PanelTurnedAboutYNarrowsToNothingEdgeOn) {
  struct Case {
    float degrees;
    int expectedColumns;  // of the 100 the panel covers face-on
  };
  const Case cases[] = {{0, 100}, {60, 50}, {90, 0}, {180, 100}};
  for (const Case& c : cases) {
    OffscreenScene scene([&](Node& canvas) {
      Image& panel = addImage(canvas, "panel", Color::white());
      panel.rect().sizeDelta = {500, 500};  // 100 x 100 pixels at this screen's scale of 0.2
      panel.rect().localEulerAngles = {0, c.degrees, 0};
    });
    EXPECT_NEAR(inkedColumns(scene, 192), c.expectedColumns, 1) << c.degrees << " degrees";
  }
}

TEST(OffscreenRendererTest, PanelTurnedAboutZDrawsItsRotatedShape) {
  OffscreenScene scene([](Node& canvas) {
    Image& panel = addImage(canvas, "panel", Color::white());
    panel.rect().sizeDelta = {500, 500};
    panel.rect().localEulerAngles = {0, 0, 45};
  });
  // A diamond: as wide as the square's diagonal through the centre, a point at its top.
  EXPECT_NEAR(inkedColumns(scene, 192), 141, 2);
  EXPECT_NEAR(inkedColumns(scene, 192 + 68), 4, 3);
}

TEST(OffscreenRendererTest, CanvasGroupAlphaMultipliesDownTheTree) {
  struct Case {
    const char* name;
    float outerGroup, innerGroup, imageAlpha;
    float expected;
  };
  const Case cases[] = {{"group over image", 0.5f, 1, 0.5f, 0.25f},
                        {"nested groups", 0.5f, 0.5f, 1, 0.25f},
                        {"no groups", 1, 1, 1, 1},
                        {"a group at zero hides all", 0, 1, 1, 0}};
  for (const Case& c : cases) {
    OffscreenScene scene([&](Node& canvas) {
      Node& outer = canvas.addChild("outer");
      outer.rect().stretch();
      outer.addComponent<CanvasGroup>().alpha = c.outerGroup;
      Node& inner = outer.addChild("inner");
      inner.rect().stretch();
      inner.addComponent<CanvasGroup>().alpha = c.innerGroup;
      Image& image = addImage(inner, "image", {1, 1, 1, c.imageAlpha});
      image.rect().stretch();
    });
    EXPECT_NEAR(scene.pixel(100, 100).r, c.expected, 1.5f / 255) << c.name;
  }
}

TEST(OffscreenRendererTest, DrawsOnlyEnabledGraphicsOnActiveNodesWithHigherCanvasesOnTop) {
  const OffscreenScene::SceneBuilder build = [](Scene& scene, Node& canvas) {
    Node& hidden = addImage(canvas, "hidden", kRed).node();
    hidden.rect().place({0.25f, 0.5f}, {}, {200, 200});
    hidden.setActive(false);
    Image& disabled = addImage(canvas, "disabled", kRed);
    disabled.rect().place({0.75f, 0.5f}, {}, {200, 200});
    disabled.setEnabled(false);
    // A child under an inactive parent stays hidden too.
    Node& parent = canvas.addChild("parent");
    parent.setActive(false);
    addImage(parent, "child", kRed).rect().place({0.5f, 0.25f}, {}, {200, 200});
    // The canvas made first but sorted higher covers the one below.
    Image& under = addImage(canvas, "under", Color::hex(0x0000FF));
    under.rect().place({0.5f, 0.75f}, {}, {200, 200});
    canvas.getComponent<Canvas>()->sortingOrder = 1;
    Node& lower = scene.createRoot("LowerCanvas");
    lower.addComponent<Canvas>();
    addImage(lower, "over", kRed).rect().place({0.5f, 0.75f}, {}, {200, 200});
  };
  OffscreenScene scene(build, 216, 384, FontLibrary::shared());
  EXPECT_TRUE(isColor(scene.pixel(54, 192), kBlack));
  EXPECT_TRUE(isColor(scene.pixel(162, 192), kBlack));
  EXPECT_TRUE(isColor(scene.pixel(108, 96), kBlack));
  EXPECT_TRUE(isColor(scene.pixel(108, 288), Color::hex(0x0000FF)));
}

}  // namespace
