#include <gtest/gtest.h>

#include <vector>

#include "PracticeScene.h"
#include "TracingRig.h"
#include "app/writing/RawImageDrawer.h"
#include "app/writing/ShapeMask.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "support/host/SceneFixture.h"
#include "support/render/OffscreenFixture.h"

using namespace engine;
using namespace tracing_test;

namespace {

// 100 x 100 blocks in a 400 x 400 mask, widened by 10: one in the middle, or
// the ones at the centres given.
struct MaskRig {
  explicit MaskRig(Vec3 turn = {0, 0, 0}, std::vector<Vec2> centres = {{0, 0}}) {
    player = testing_support::playScene([this, turn, centres](Scene& scene) {
      Node& root = scene.createRoot("Canvas");
      root.addComponent<Canvas>();
      Node& area = root.addChild("area");
      area.rect().place({0.5f, 0.5f}, {0, 0}, {400, 400});
      std::vector<Ref<Image>> shapes;
      for (const Vec2 centre : centres) {
        Node& shape = area.addChild("shape");
        shape.rect().place({0.5f, 0.5f}, centre, {100, 100});
        shape.rect().localEulerAngles = turn;
        Image& image = shape.addComponent<Image>();
        image.sprite = block({20, 20}, "block");  // drawn five times its size
        shapes.push_back(&image);
      }
      Node& cover = area.addChild("cover");
      cover.rect().stretch();
      cover.addComponent<RawImage>();
      mask = &cover.addComponent<ShapeMask>();
      mask->shapes = shapes;
      mask->widen = 10;
    });
    player->step();
  }
  std::unique_ptr<Player> player;
  ShapeMask* mask = nullptr;
};

TEST(ShapeMaskTest, OpensTheShapeWidenedByItsReachAndCoversTheRest) {
  MaskRig rig;
  struct Case {
    int x, y;
    bool open;
  };
  // The block spans pixels 150..249 on both axes.
  for (const Case& c : {Case{200, 200, true}, Case{150, 200, true}, Case{255, 200, true},
                        Case{258, 200, true}, Case{261, 200, false}, Case{200, 139, false},
                        Case{256, 256, true}, Case{258, 258, false}, Case{10, 10, false}})
    EXPECT_EQ(rig.mask->open(c.x, c.y), c.open) << c.x << ", " << c.y;
}

TEST(ShapeMaskTest, FollowsAShapeThatIsTurned) {
  MaskRig rig({0, 0, 45});
  // A corner of the turned block points straight up, 70.7 from the centre.
  EXPECT_TRUE(rig.mask->open(200, 200 + 75));
  EXPECT_FALSE(rig.mask->open(200, 200 + 85));
  EXPECT_FALSE(rig.mask->open(200 + 55, 200 + 55));
}

// Two pieces of ink nearer than twice the widening keep their own outlines,
// as two bars of a mark, with the gap between them covered.
TEST(ShapeMaskTest, TwoPiecesCloseTogetherStayTwo) {
  MaskRig rig({0, 0, 0}, {{-56, 0}, {56, 0}});  // pixels 94..193 and 206..305, 12 apart
  struct Case {
    int x, y;
    bool open;
  };
  for (const Case& c :
       {Case{150, 200, true}, Case{193, 200, true}, Case{199, 200, false}, Case{200, 200, false},
        Case{206, 200, true}, Case{88, 200, true}, Case{312, 200, true}, Case{200, 255, false}})
    EXPECT_EQ(rig.mask->open(c.x, c.y), c.open) << c.x << ", " << c.y;
  // Each piece is a region of its own: a dot painted whole paints only itself.
  const std::vector<int> left = rig.mask->openRegion(150, 200);
  EXPECT_NEAR(left.size(), 120.0 * 120 - 4 * 10 * 10 + 3.14 * 10 * 10 - 10 * 120, 400);
  for (int index : left) EXPECT_LT(index % 400, 200) << index % 400 << ", " << index / 400;
  EXPECT_TRUE(rig.mask->openRegion(10, 10).empty());
}

// A brush stamp is round, a dot is not: the tapped dot is painted whole.
TEST(ShapeMaskTest, ATappedDotIsPaintedToItsCorners) {
  PracticeScene scene;
  scene.tap("huruf1");  // ba
  scene.player->stepSeconds(0.6);
  LetterTracing& ba = *scene.live();
  traceStroke(*scene.player, *ba.guidanceLines[0]);
  scene.player->stepSeconds(0.1);
  const Vec2 dot = receptorAt(*ba.guidanceLines[1], 0);
  const Node& canvas = *ba.node().find("canvas");
  const Texture& paint = *canvas.getComponent<RawImage>()->texture;
  const Color brush = canvas.getComponent<RawImageDrawer>()->brushColor;
  const auto paintAt = [&](Vec2 screen) {
    const Vec3 corner = canvas.rect().worldCorners()[0];
    return paint.getPixel(static_cast<int>(screen.x - corner.x),
                          static_cast<int>(screen.y - corner.y));
  };
  const float brushRadius = canvas.getComponent<RawImageDrawer>()->brushSize / 2.0f;
  const Vec2 tips[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // the dot is a diamond
  for (const Vec2 tip : tips) EXPECT_NE(paintAt(dot + tip * (brushRadius + 6)), brush);
  scene.player->tap(dot);
  for (const Vec2 tip : tips) EXPECT_EQ(paintAt(dot + tip * (brushRadius + 6)), brush);
}

// Drawn: paint shows on the letter only, and the fill colours just the letter.
TEST(ShapeMaskTest, PaintShowsOnlyOnTheLetterAndTheFillColoursIt) {
  PracticeScene scene(TracingStrokes::defaultDirectory(), true);
  scene.tap("huruf0");  // alif
  scene.player->stepSeconds(0.6);
  LetterTracing& alif = *scene.live();
  const Color brush = alif.getComponentInChildren<RawImageDrawer>()->brushColor;
  const Node& ink = *alif.node().find("hurufView/hurufImage");
  const Vec2 onLetter = centreOf(ink);
  const Vec2 offLetter = onLetter + Vec2{-300, 0};
  const Color paper = Color::white();
  const auto screen = [&](Vec2 p) {
    return scene.renderer->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  EXPECT_FALSE(gfx_testing::isColor(screen(onLetter), paper));  // drawn faintly

  scene.player->press(offLetter);
  scene.player->move(offLetter + Vec2{0, 40});
  EXPECT_TRUE(gfx_testing::isColor(screen(offLetter + Vec2{0, 20}), paper));
  scene.player->release();

  // Where the faint ink ends, going right from the letter's middle.
  const auto firstPaperRight = [&](Vec2 p) {
    while (!gfx_testing::isColor(screen(p), paper) && p.x < onLetter.x + 300) p.x += 1;
    return p.x;
  };
  const float inkEdge = firstPaperRight(onLetter);

  traceAll(*scene.player, alif);  // alif with fathah: two strokes
  scene.player->step();
  EXPECT_TRUE(gfx_testing::isColor(screen(offLetter), paper));
  // Filled, the letter and its widened outline show the brush colour alone,
  // then paper.
  const float fillEdge = firstPaperRight(onLetter);
  const float widen = alif.getComponentInChildren<ShapeMask>()->widen;
  EXPECT_NEAR(fillEdge - inkEdge, widen, 3);
  for (Vec2 p = onLetter; p.x < fillEdge - 2; p.x += 1)
    ASSERT_TRUE(gfx_testing::isColor(screen(p), brush, 3.0f / 255)) << p.x - onLetter.x;
}

}  // namespace
