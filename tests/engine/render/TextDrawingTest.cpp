/*
 * Draws labels offscreen and judges them by the box around their bright pixels, by the text
 * cache's count of rasterisations and by the log. Labels fill the canvas with a font size of 200,
 * which is about 40 pixels on the default small screen.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "support/core/LogCapture.h"
#include "support/core/Program.h"
#include "support/render/OffscreenFixture.h"

using namespace engine;
using namespace gfx_testing;

namespace {

struct InkBox {
  // The bounds start inside out so that the first inked pixel sets all four. With no ink, right
  // stays -1 and width() is negative, so check empty() before using the sizes.
  int left = 1 << 30, bottom = 1 << 30, right = -1, top = -1;
  int width() const { return right - left + 1; }
  int height() const { return top - bottom + 1; }
  bool empty() const { return right < 0; }
};

// Only the red channel is read, so a label recoloured to pure red still counts as ink.
InkBox inkOf(const OffscreenScene& scene) {
  InkBox box;
  for (int y = 0; y < scene.renderer->height(); ++y)
    for (int x = 0; x < scene.renderer->width(); ++x)
      if (scene.pixel(x, y).r > 0.5f) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.bottom = std::min(box.bottom, y);
        box.top = std::max(box.top, y);
      }
  return box;
}

Text& addLabel(Node& canvas, const std::string& content, const std::string& font = "latin") {
  Node& node = canvas.addChild("label");
  node.rect().stretch();
  Text& text = node.addComponent<Text>();
  text.text = content;
  text.font = font;
  text.fontSize = 200;
  return text;
}

TEST(TextDrawingTest, UnchangedLabelIsRasterisedOnceAndRecolouredFreely) {
  Text* label = nullptr;
  OffscreenScene scene([&](Node& canvas) { label = &addLabel(canvas, "Geser"); });
  const TextCache& texts = scene.renderer->drawer().texts();
  scene.player->stepFrames(10);
  EXPECT_EQ(texts.rasterisations(), 1);

  // Colour is not part of what is rasterised, so the count stays at 1; new text raises it to 2.
  label->color = {1, 0, 0, 1};
  scene.player->step();
  EXPECT_EQ(texts.rasterisations(), 1);
  EXPECT_GT(inkOf(scene).width(), 0);

  label->text = "Lagi";
  scene.player->step();
  EXPECT_EQ(texts.rasterisations(), 2);
}

TEST(TextDrawingTest, TextIsRasterisedAtTheCanvasScaleAndPlacedByAlignment) {
  auto drawLowerLeft = [](int width, int height) {
    OffscreenScene scene(
        [](Node& canvas) { addLabel(canvas, "H").alignment = TextAnchor::LowerLeft; }, width,
        height);
    return inkOf(scene);
  };
  // The two screens have canvas scales of 0.5 and 1, so the letter should be twice as tall on the
  // second.
  const InkBox small = drawLowerLeft(540, 960), large = drawLowerLeft(1080, 1920);
  ASSERT_FALSE(small.empty());
  EXPECT_NEAR(large.height(), 2 * small.height(), 2);
  EXPECT_LT(large.left, 40);
  EXPECT_LT(large.bottom, 120);
}

TEST(TextDrawingTest, ArabicLabelDrawsJoinedRightToLeft) {
  InkBox isolated, joined;
  OffscreenScene one([&](Node& canvas) { addLabel(canvas, "\u0628", "arabic"); });
  OffscreenScene three([&](Node& canvas) { addLabel(canvas, "\u0628\u0628\u0628", "arabic"); });
  isolated = inkOf(one);
  joined = inkOf(three);
  ASSERT_GT(isolated.width(), 0);
  // Three separate letters would take about three times the width of one; joined forms are
  // narrower.
  EXPECT_LT(joined.width(), 2 * isolated.width());
}

TEST(TextDrawingTest, LabelWithAMissingFontLogsTheFileOnceAndDrawsNothing) {
  testing_support::TempDir noFonts;
  FontLibrary fonts(noFonts.path().string());
  testing_support::LogCapture log;
  OffscreenScene scene(
      OffscreenScene::SceneBuilder([](Scene&, Node& canvas) { addLabel(canvas, "Geser"); }), 216,
      384, fonts);
  // Five frames with a single error show that the failed load is not reported again each frame.
  scene.player->stepFrames(5);
  EXPECT_TRUE(inkOf(scene).empty());
  ASSERT_EQ(log.count(LogType::Error), 1);
  EXPECT_TRUE(log.contains("\"" + (noFonts.path() / "latin.ttf").string() + "\""));
}

}  // namespace
