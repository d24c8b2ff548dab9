/*
 * These tests build small scenes through OffscreenScene, read the painted screen back with
 * scene.pixel and compare the colours with hand-worked values. Pixel rows count upward from the
 * bottom of the screen, while the rows of a saved PNG count down from the top, so the two tests
 * that save one map row r to height - 1 - r. Unless a size is passed, the screen is 216 x 384 and
 * the canvas scale is 0.2, so 500 canvas units cover 100 pixels. The background is black, which
 * lets any other colour count as ink.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "support/core/LogCapture.h"
#include "support/core/Program.h"
#include "support/render/OffscreenFixture.h"

using namespace engine;
using namespace gfx_testing;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlack = Color::black();

// Columns with ink along the middle row.
int inkedColumns(const OffscreenScene& scene, int row) {
  // A column counts as soon as it differs from black, so a partly covered edge column may count as
  // well; callers allow for that with a tolerance.
  int count = 0;
  for (int x = 0; x < scene.renderer->width(); ++x)
    if (!isColor(scene.pixel(x, row), kBlack)) ++count;
  return count;
}

TEST(OffscreenRendererTest, RedImageInTheLowerLeftQuarterStaysThereOnScreenAndInThePng) {
  OffscreenScene scene([](Node& canvas) {
    Image& red = addImage(canvas, "red", kRed);
    // With sizeDelta at zero the rect is exactly the span between its anchors, here 108 x 192
    // pixels of the 216 x 384 screen.
    red.rect().anchorMin = {0, 0};
    red.rect().anchorMax = {0.5f, 0.5f};
    red.rect().sizeDelta = {0, 0};
  });
  struct Probe {
    int x, y;
    bool red;
  };
  // Columns 0 to 107 and rows 0 to 191 are red, so (107, 191) is the last red corner, and (108,
  // 100) and (50, 192) lie just past its right and top edges.
  const Probe probes[] = {{0, 0, true},     {107, 191, true},  {50, 100, true},  {108, 100, false},
                          {50, 192, false}, {200, 380, false}, {200, 10, false}, {10, 380, false}};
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
  // File row 383 is screen row 384 - 1 - 383 = 0, the bottom one.
  EXPECT_EQ(file.at(10, 383)[0], 255);  // bottom-left: red
  EXPECT_EQ(file.at(10, 0)[0], 0);      // top-left: black
  EXPECT_EQ(file.at(200, 383)[0], 0);   // bottom-right: black
}

TEST(OffscreenRendererTest, ANodeScaledOutOfAllProportionIsDrawnWithoutOverflow) {
  // Corners, pixel edges and the label's size leave the range of an int; the
  // last two scales take the corners past a float's.
  struct Case {
    float scale;
    bool covers;  // the plain colour covers the screen
  };
  // At 1e12 the 100-unit side is 1e14 units, far past the roughly 2.1e9 an int holds, yet still
  // finite. At 3e38 a corner 50 units out would be 1.5e40, beyond a float's limit of about 3.4e38,
  // and NaN gives no position at all.
  for (const auto [scale, covers] :
       {Case{1e12f, true}, Case{1e30f, true}, Case{3e38f, false}, Case{std::nanf(""), false}}) {
    SCOPED_TRACE(scale);
    // The capture starts before the scene is built, so messages from building it are counted along
    // with those from painting.
    testing_support::LogCapture log;
    OffscreenScene scene([scale](Node& canvas) {
      Node& label = canvas.addChild("label");
      label.rect().place({0.5f, 0.5f}, {0, 0}, {100, 100}).localScale = {scale, scale, 1};
      Text& text = label.addComponent<Text>();
      text.text = "a";
      text.font = "latin";
      // Added after the label, the image is drawn over it, so plain red is expected even where the
      // huge glyph would be.
      addImage(canvas, "red", kRed).rect().place({0.5f, 0.5f}, {0, 0}, {100, 100}).localScale = {
          scale, scale, 1};
    });
    // Painted explicitly because the log is checked before a pixel is read, and the cases that do
    // not cover the screen read none.
    scene.renderer->paint();
    EXPECT_EQ(log.count(LogType::Error) + log.count(LogType::Exception), 0);
    // For corners that are not finite, only the absence of logged errors is required; what appears
    // on the screen is left open.
    if (covers) {
      EXPECT_TRUE(isColor(scene.pixel(0, 0), kRed));
      EXPECT_TRUE(isColor(scene.pixel(215, 383), kRed));
    }
  }
}

TEST(OffscreenRendererTest, PanelTurnedAboutYNarrowsToNothingEdgeOn) {
  struct Case {
    float degrees;
    int expectedColumns;  // of the 100 the panel covers face-on
  };
  // The width follows the cosine of the angle: 100 x cos 60 = 50 and cos 90 = 0. At 180 degrees
  // the panel shows its back at full width, so back faces must be drawn too.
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
  // The diamond's tip is 50 x 1.414 = 70.7 pixels above the centre row. At 68 rows up, about 2 to
  // 3 pixels remain to the tip, and the sides at 45 degrees leave a width of roughly twice that.
  // An unturned panel would end 50 rows up and leave this row black.
  EXPECT_NEAR(inkedColumns(scene, 192 + 68), 4, 3);
}

TEST(OffscreenRendererTest, CanvasGroupAlphaMultipliesDownTheTree) {
  struct Case {
    const char* name;
    float outerGroup, innerGroup, imageAlpha;
    float expected;
  };
  // The expected value is the product of the three alphas, such as 0.5 x 1 x 0.5 = 0.25 in the
  // first row.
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
    // White over black makes the red channel equal to the resulting alpha. The tolerance is one
    // and a half 8-bit steps, since 0.25 x 255 = 63.75 cannot be stored exactly.
    EXPECT_NEAR(scene.pixel(100, 100).r, c.expected, 1.5f / 255) << c.name;
  }
}

TEST(OffscreenRendererTest, DrawsOnlyEnabledGraphicsOnActiveNodesWithHigherCanvasesOnTop) {
  const OffscreenScene::SceneBuilder build = [](Scene& scene, Node& canvas) {
    Node& hidden = addImage(canvas, "hidden", kRed).node();
    // Anchors are fractions of the screen, so this centre is at (54, 192), and 200 units make a
    // square of 40 pixels. The probes below read the centre of each square.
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
    // This has the same rect as "under" and is created last, so blue at (108, 288) shows that
    // sortingOrder decides and not the order of creation.
    addImage(lower, "over", kRed).rect().place({0.5f, 0.75f}, {}, {200, 200});
  };
  OffscreenScene scene(build, 216, 384, FontLibrary::shared());
  EXPECT_TRUE(isColor(scene.pixel(54, 192), kBlack));
  EXPECT_TRUE(isColor(scene.pixel(162, 192), kBlack));
  EXPECT_TRUE(isColor(scene.pixel(108, 96), kBlack));
  EXPECT_TRUE(isColor(scene.pixel(108, 288), Color::hex(0x0000FF)));
}

// A screen many strips tall: a canvas shown pixel for pixel over its lower
// half, a red bar across a strip's edge and a panel turned across several.
TEST(OffscreenRendererTest, TallScreenPaintsStripByStripAndItsShotIsWhole) {
  constexpr int kWidth = 1080, kHeight = 1920;
  auto canvasTexture = std::make_shared<Texture>(kWidth, kHeight / 2, Color::white());
  // Every seventh row gets one red texel at x = y, a thin diagonal that would show a shift or blur
  // of even one pixel.
  for (int y = 0; y < kHeight / 2; y += 7) canvasTexture->setPixel(y % kWidth, y, kRed);
  canvasTexture->apply();
  OffscreenScene scene(
      [&](Scene&, Node& canvas) {
        Node& raw = canvas.addChild("canvas");
        raw.rect().anchorMin = {0, 0};
        raw.rect().anchorMax = {1, 0.5f};
        raw.rect().sizeDelta = {0, 0};
        raw.addComponent<RawImage>().texture = canvasTexture;
        Image& bar = addImage(canvas, "bar", kRed);
        // The bar's centre is 242 pixels below the top and it is 40 high, so it spans 222 to 262
        // pixels below the top; the probes at 230 and 250 both fall inside.
        bar.rect().place({0, 1}, {540, -242}, {1080, 40});  // across the first strip's bottom edge
        Image& turned = addImage(canvas, "turned", Color::hex(0x0000FF));
        turned.rect().place({0.5f, 0.75f}, {}, {300, 300});
        turned.rect().localEulerAngles = {0, 0, 30};
      },
      kWidth, kHeight, FontLibrary::shared());
  // Fewer than 480 rows to a strip means that 1920 rows need at least five, without which the test
  // would prove little about joining strips.
  ASSERT_LT(scene.renderer->stripRows(), kHeight / 4);

  EXPECT_TRUE(isColor(scene.pixel(500, kHeight - 1 - 230), kRed));
  EXPECT_TRUE(isColor(scene.pixel(500, kHeight - 1 - 250), kRed));
  EXPECT_TRUE(isColor(scene.pixel(540, kHeight * 3 / 4), Color::hex(0x0000FF)));
  EXPECT_TRUE(isColor(scene.pixel(7 % kWidth, 7), kRed));
  // The texel beside the red one stays white, so the canvas is shown one texel to one pixel.
  EXPECT_TRUE(isColor(scene.pixel(8, 7), Color::white()));
  EXPECT_EQ(scene.renderer->drawer().textures().size(), 0u) << "the canvas is not kept twice";

  testing_support::TempDir folder;
  const std::string path = (folder.path() / "tall.png").string();
  std::string error;
  ASSERT_TRUE(scene.renderer->saveScreenshot(path, error)) << error;
  const PngPixels file(path);
  ASSERT_TRUE(file);
  ASSERT_EQ(file.width(), kWidth);
  ASSERT_EQ(file.height(), kHeight);
  // Mismatches are counted and checked once, because a failure for each of the 360 x 1920 samples
  // would flood the output.
  int mismatches = 0;
  for (int row = 0; row < kHeight; ++row)
    for (int x = 0; x < kWidth; x += 3) {
      const uint8_t* p = file.at(x, row);
      const Color c = scene.pixel(x, kHeight - 1 - row);
      // Half an 8-bit step of tolerance absorbs float rounding only; a channel that is off by one
      // still counts as a mismatch.
      if (!isColor(c, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1}, 0.5f / 255)) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
