/*
 * Checks the freehand brush that draws into a RawImage's texture: the shape of its stamp, the
 * pixels a stroke passes through, clipping at the edges, what a stamp does to older ink, and the
 * snapshot behind Undo. CanvasRig plays a scene with one canvas, tests drive it with pointer taps,
 * presses and moves, and inked() gives the painted pixels as a set. Upload counts are checked too:
 * a regular stamp costs one upload, and creating the canvas costs the first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "CanvasRig.h"
#include "support/core/LogCapture.h"

using namespace engine;
using testing_support::CanvasRig;
using testing_support::CanvasSetup;
using testing_support::disc;
using testing_support::LogCapture;
using testing_support::PixelSet;
using testing_support::unite;

namespace {

// A 2-pixel brush inks exactly the pixel it is centred on (its other three
// pixels are white and never whiten ink of the brush colour), so the ink shows
// the stamp centres.
CanvasSetup pointBrush() {
  CanvasSetup setup;
  setup.brushSize = 2;
  return setup;
}

TEST(RawImageDrawerTest, CreationGivesTheImageAWhiteCanvasOfItsSize) {
  CanvasRig rig;
  EXPECT_EQ(rig.canvas().width(), 400);
  EXPECT_EQ(rig.canvas().height(), 300);
  EXPECT_TRUE(rig.inked().empty());
  EXPECT_EQ(rig.canvas().applyCount(), 1);
}

// Stamps copy bytes where a float read and write would go through Color.
TEST(RawImageDrawerTest, EveryByteSurvivesTheFloatRoundTrip) {
  // Covers each of the 256 byte values. A single one that came back changed would make a copied
  // stamp differ from one written through Color.
  for (int byte = 0; byte < 256; ++byte)
    ASSERT_EQ(Texture::toByte(Texture::toFloat(static_cast<uint8_t>(byte))), byte);
}

TEST(RawImageDrawerTest, TapStampsOneDiscCentredOnThePixel) {
  CanvasRig rig;
  rig.player->tap(CanvasRig::at(200, 150));
  EXPECT_EQ(rig.inked(), disc(200, 150, 25));
  EXPECT_EQ(rig.canvas().getPixel(200, 150), Color::black());
  // One upload from creating the canvas and one from the stamp, so releasing the pointer adds no
  // second stamp.
  EXPECT_EQ(rig.canvas().applyCount(), 2);
}

TEST(RawImageDrawerTest, CircleIsADiscOnWhiteCentredOnPixelR) {
  const auto brush = RawImageDrawer::Circle(4, Color::black());
  ASSERT_EQ(brush->width(), 8);
  ASSERT_EQ(brush->height(), 8);
  // The 8 x 8 picture has its centre at pixel (4, 4), so the disc fills 1 to 7 and leaves column 0
  // and row 0 white. A pixel 3 across and 2 up (9 + 4 = 13) is ink; one 4 across (16, the radius
  // squared) is not.
  const std::vector<std::string> rows = {
      // top row (j = 7) first
      "..#####.",  //
      ".#######",  //
      ".#######",  //
      ".#######",  //
      ".#######",  //
      ".#######",  //
      "..#####.",  //
      "........",
  };
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(brush->getPixel(i, j) == Color::black(), rows[7 - j][i] == '#') << i << ", " << j;
  EXPECT_EQ(brush->applyCount(), 2);
}

// One straight pointer move and the stamp centres it must leave. The end point is not among them,
// since a move stops one step short of it.
struct Segment {
  const char* name;
  RawImageDrawer::Pixel from, to;
  PixelSet stamps;  // besides the start pixel
};

void PrintTo(const Segment& c, std::ostream* os) { *os << c.name; }

class SegmentTest : public ::testing::TestWithParam<Segment> {};

TEST_P(SegmentTest, OneTickInksTheStartAndStampsUpToOneStepShortOfTheEnd) {
  const Segment& s = GetParam();
  CanvasRig rig(pointBrush());
  rig.player->press(CanvasRig::at(s.from.x, s.from.y));
  // Read after the press, so the upload of the start stamp is left out and the difference counts
  // the move alone.
  const int appliesBefore = rig.canvas().applyCount();
  rig.player->move(CanvasRig::at(s.to.x, s.to.y));
  EXPECT_EQ(rig.inked(), unite(s.stamps, {{s.from.x, s.from.y}}));
  // Each stamp uploads by itself: the horizontal case has nine stamps, 11 to 19, and so nine
  // uploads. A move of one pixel has none.
  EXPECT_EQ(rig.canvas().applyCount() - appliesBefore, static_cast<int>(s.stamps.size()));
}

// The walk takes one step per pixel along the longer side and rounds the other coordinate. From
// (10, 10) to (12, 16) x gains a third per row: 10.33, 10.67, 11, 11.33, 11.67 become 10, 11, 11,
// 11, 12. From (20, 20) to (10, 17) y loses 0.3 per column, and the tie at x = 15, where y is
// 18.5, goes on to 18.
INSTANTIATE_TEST_SUITE_P(
    Bresenham, SegmentTest,
    ::testing::Values(Segment{"Horizontal",
                              {10, 10},
                              {20, 10},
                              {{11, 10},
                               {12, 10},
                               {13, 10},
                               {14, 10},
                               {15, 10},
                               {16, 10},
                               {17, 10},
                               {18, 10},
                               {19, 10}}},
                      Segment{"OnePixelDiagonal", {10, 10}, {11, 11}, {}},
                      Segment{"OnePixelAcross", {10, 10}, {11, 10}, {}},
                      // Equal extents take the vertical walk, which stays on the diagonal.
                      Segment{"EqualExtents", {10, 10}, {14, 14}, {{11, 11}, {12, 12}, {13, 13}}},
                      Segment{
                          "EqualExtentsBackwards", {10, 10}, {6, 14}, {{9, 11}, {8, 12}, {7, 13}}},
                      Segment{"MostlyVertical",
                              {10, 10},
                              {12, 16},
                              {{10, 11}, {11, 12}, {11, 13}, {11, 14}, {12, 15}}},
                      Segment{"MostlyHorizontalBackwards",
                              {20, 20},
                              {10, 17},
                              {{19, 20},
                               {18, 19},
                               {17, 19},
                               {16, 19},
                               {15, 18},
                               {14, 18},
                               {13, 18},
                               {12, 18},
                               {11, 17}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The tick after a move starts at the pixel the last one ended on. With the pointer unmoved, that
// is a segment of no length, which stamps its one point and uploads once.
TEST(RawImageDrawerTest, TheEndOfASegmentIsStampedOnTheNextTickIfThePointerStays) {
  CanvasRig rig(pointBrush());
  rig.player->press(CanvasRig::at(10, 10));
  rig.player->move(CanvasRig::at(20, 10));
  EXPECT_FALSE(rig.inked().contains({20, 10}));
  const int applies = rig.canvas().applyCount();
  rig.player->step();
  EXPECT_TRUE(rig.inked().contains({20, 10}));
  EXPECT_EQ(rig.canvas().applyCount(), applies + 1);
}

TEST(RawImageDrawerTest, PointerPositionsRoundHalfToEven) {
  CanvasRig rig(pointBrush());
  // Ties go to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12. Rounding halves up would
  // give 11 for the first.
  rig.player->tap(CanvasRig::at(10.5f, 11.5f));
  rig.player->tap(CanvasRig::at(31.5f, 30.49f));
  // Rounding comes before the bounds check; tested as it stands, -0.5 would count as outside.
  rig.player->tap(CanvasRig::at(-0.5f, 50));  // rounds to column 0, inside
  EXPECT_EQ(rig.inked(), (PixelSet{{10, 12}, {32, 30}, {0, 50}}));
}

TEST(RawImageDrawerTest, ScaledImageMapsScreenPixelsOntoCanvasPixels) {
  // 401 units at half scale are 200.5 screen pixels: the width rounds to 200,
  // so the canvas has 401 / 200 = 2.005 canvas pixels per screen pixel.
  CanvasSetup setup = pointBrush();
  setup.size = {401, 300};
  setup.screenScale = 0.5f;
  CanvasRig rig(setup);
  ASSERT_EQ(rig.canvas().width(), 401);
  // Across, 199 x 2.005 = 398.995 is cut down to 398, not rounded to 399. Upwards the scale is
  // exact: 300 units on 150 screen pixels, so 10 becomes 20.
  rig.player->tap(CanvasRig::at(199, 10));
  rig.player->tap(CanvasRig::at(200, 20));  // 2.005 x 200 = 401: one past the edge
  EXPECT_EQ(rig.inked(), (PixelSet{{398, 20}}));
}

// A full-screen canvas on a screen of an odd shape (8192 x 16 pixels) would be
// hundreds of thousands of units long: its texture keeps its shape within the
// limit, and the pointer still lands where it is on the screen.
TEST(RawImageDrawerTest, ACanvasPastTheLimitGetsATextureOfItsShapeScaledDown) {
  CanvasSetup setup = pointBrush();
  setup.size = {8000, 3000};  // 1000 x 375 pixels on screen at this scale
  setup.screenScale = 0.125f;
  CanvasRig rig(setup);
  const Texture& canvas = rig.canvas();
  EXPECT_LE(static_cast<double>(canvas.width()) * canvas.height(), CanvasGeometry::kMaxPixels);
  // The lower bound matters as well: the texture must use nearly the whole limit, so shrinking it
  // far more than needed fails.
  EXPECT_GT(static_cast<double>(canvas.width()) * canvas.height(),
            0.99 * CanvasGeometry::kMaxPixels);
  EXPECT_NEAR(static_cast<double>(canvas.width()) / canvas.height(), 8000.0 / 3000, 0.01);
  rig.player->tap(CanvasRig::at(10, 20));
  // The image is 8000 x 0.125 = 1000 screen pixels wide. One factor serves both axes because the
  // texture keeps the shape of the image.
  const double perPixel = canvas.width() / 1000.0;
  // Exactly one inked pixel is needed before begin() is read below.
  ASSERT_EQ(rig.inked().size(), 1u);
  EXPECT_NEAR(rig.inked().begin()->first, 10 * perPixel, 1);
  EXPECT_NEAR(rig.inked().begin()->second, 20 * perPixel, 1);
}

// A tap near an edge and the part of the 50 x 50 brush that lands on the canvas. In each case
// blockX - brushX equals pointerX - 25, and the same holds for y: what is cut off at the left or
// bottom is skipped in the brush.
struct Clip {
  const char* name;
  int pointerX, pointerY;
  int blockX, blockY, blockWidth, blockHeight;
  int brushX, brushY;  // where in the brush the block is read from
};

void PrintTo(const Clip& c, std::ostream* os) { *os << c.name; }

class ClipTest : public ::testing::TestWithParam<Clip> {};

TEST_P(ClipTest, StampNearAnEdgeWritesOnlyTheBrushPartInsideTheCanvas) {
  const Clip& c = GetParam();
  CanvasRig rig;
  // Neither the white nor the black of the brush, so a pixel the stamp wrote can be told from one
  // it left alone, even in the brush's white corners.
  const Color marker{1, 0, 0, 1};
  rig.canvas().fill(marker);
  rig.player->tap(CanvasRig::at(c.pointerX, c.pointerY));
  const auto brush = RawImageDrawer::Circle(25, Color::black());
  for (int y = 0; y < rig.canvas().height(); ++y) {
    for (int x = 0; x < rig.canvas().width(); ++x) {
      const bool inBlock = x >= c.blockX && x < c.blockX + c.blockWidth && y >= c.blockY &&
                           y < c.blockY + c.blockHeight;
      const Color expected =
          inBlock ? brush->getPixel(x - c.blockX + c.brushX, y - c.blockY + c.brushY) : marker;
      // The white part of the brush is expected too: inside the block a stamp replaces a foreign
      // colour with white, and outside it nothing changes.
      ASSERT_EQ(rig.canvas().getPixel(x, y), expected) << x << ", " << y;
    }
  }
}

// Left: the brush would start at 3 - 25 = -22, so its first 22 columns are skipped and 28 remain.
// Right: it starts at 390 - 25 = 365 and 400 - 365 = 35 columns fit. Corner: 399 - 25 = 374 leaves
// 26 columns, and row 0 - 25 = -25 skips the lower half of the brush.
INSTANTIATE_TEST_SUITE_P(DefaultBrushOn400x300, ClipTest,
                         ::testing::Values(Clip{"Left", 3, 150, 0, 125, 28, 50, 22, 0},
                                           Clip{"Right", 390, 150, 365, 125, 35, 50, 0, 0},
                                           Clip{"Bottom", 200, 3, 175, 0, 50, 28, 0, 22},
                                           Clip{"Top", 200, 290, 175, 265, 50, 35, 0, 0},
                                           Clip{"Corner", 399, 0, 374, 0, 26, 25, 0, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two overlapping stamps, with the brush colour set again between them. Pixels in the white part
// of the second stamp keep their ink only if it matches the colour set at that moment.
struct Overlap {
  const char* name;
  Color sceneColor;  // builds the brush
  Color laterColor;  // the brush colour at the second stamp
  bool firstDiscKept;
};

void PrintTo(const Overlap& c, std::ostream* os) { *os << c.name; }

class OverlapTest : public ::testing::TestWithParam<Overlap> {};

TEST_P(OverlapTest, SecondStampKeepsOnlyInkOfTheCurrentBrushColour) {
  const Overlap& o = GetParam();
  CanvasSetup setup;
  setup.brushColor = o.sceneColor;
  CanvasRig rig(setup);
  rig.player->tap(CanvasRig::at(100, 150));
  rig.drawer->brushColor = o.laterColor;
  rig.player->tap(CanvasRig::at(130, 150));

  PixelSet first = disc(100, 150, 25);
  // The second stamp's block starts at 130 - 25 = 105 and covers the full height of the first
  // disc, so without the keep rule the first disc loses every column from 105 on. Where the discs
  // overlap, the union below puts the pixels back.
  if (!o.firstDiscKept) std::erase_if(first, [](auto p) { return p.first >= 105; });
  const PixelSet second = disc(130, 150, 25);
  EXPECT_EQ(rig.inked(), unite(first, second));
  for (auto [x, y] : second)
    ASSERT_EQ(rig.canvas().getPixel(x, y), rig.canvas().getPixel(130, 150));
}

INSTANTIATE_TEST_SUITE_P(
    KeepTest, OverlapTest,
    ::testing::Values(
        Overlap{"SameColourKeepsTheOldStroke", Color::black(), Color::black(), true},
        Overlap{"ChangedColourWhitensOutsideTheDisc", Color::black(), {1, 0, 0, 1}, false},
        Overlap{"ColourOnTheByteGridKeeps", Color::hex(0x80C040), Color::hex(0x80C040), true},
        // 0.5 is stored as 128 / 255, which the keep test never matches.
        Overlap{
            "ColourOffTheByteGridNeverKeeps", {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, false},
        Overlap{"WithinTheToleranceKeeps",
                Color::hex(0x80C040),
                {128 / 255.0f + 5e-6f, 192 / 255.0f, 64 / 255.0f, 1},
                true},
        Overlap{"BeyondTheToleranceWhitens",
                Color::hex(0x80C040),
                {128 / 255.0f + 2e-5f, 192 / 255.0f, 64 / 255.0f, 1},
                false},
        // Each channel is close enough alone; their sum is not.
        Overlap{"TheToleranceBindsTheSum",
                Color::hex(0x80C040),
                {128 / 255.0f + 8e-6f, 192 / 255.0f + 8e-6f, 64 / 255.0f, 1},
                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RawImageDrawerTest, LeavingAndReenteringDrawsAStraightLineFromTheLastInsidePoint) {
  CanvasRig rig(pointBrush());
  rig.player->press(CanvasRig::at(50, 150));
  // Points outside ink nothing and do not replace the last inside point, which stays (50, 150)
  // through both moves.
  rig.player->move(CanvasRig::at(-40, 150));
  rig.player->move(CanvasRig::at(-40, 60));
  EXPECT_EQ(rig.inked(), (PixelSet{{50, 150}}));
  rig.player->move(CanvasRig::at(50, 140));
  PixelSet expected = {{50, 150}};
  // The line runs from the remembered (50, 150) down to the new (50, 140). Row 140 is missing
  // because the end of a segment waits for the next tick.
  for (int y = 141; y < 150; ++y) expected.insert({50, y});
  EXPECT_EQ(rig.inked(), expected);
}

TEST(RawImageDrawerTest, PressingOutsideThenDraggingInStartsAtTheEntryPoint) {
  CanvasRig rig(pointBrush());
  rig.player->press(CanvasRig::at(-50, -20));
  rig.player->move(CanvasRig::at(30, 40));
  // With no earlier inside point there is nothing to join, so the entry is handled like a press:
  // it inks its own pixel and no line from the edge.
  EXPECT_EQ(rig.inked(), (PixelSet{{30, 40}}));
  rig.player->move(CanvasRig::at(34, 40));
  EXPECT_EQ(rig.inked(), (PixelSet{{30, 40}, {31, 40}, {32, 40}, {33, 40}}));
}

TEST(RawImageDrawerTest, ReleasingEndsTheStroke) {
  CanvasRig rig(pointBrush());
  rig.player->tap(CanvasRig::at(10, 10));
  rig.player->tap(CanvasRig::at(40, 10));
  // If the last point outlived the release, the second tap would join up and ink columns 11 to 39
  // as well.
  EXPECT_EQ(rig.inked(), (PixelSet{{10, 10}, {40, 10}}));
}

TEST(RawImageDrawerTest, BrushBiggerThanTheCanvasLogsEachStampAndPaintsOnlyTheStartPixel) {
  // However much bigger: a size typed wrong asks for no picture too big to make.
  for (const int brushSize : {50, INT_MAX}) {
    SCOPED_TRACE(brushSize);
    CanvasSetup setup;
    setup.size = {40, 40};
    setup.brushSize = brushSize;
    LogCapture log;
    CanvasRig rig(setup);
    rig.player->press(CanvasRig::at(5, 5));
    rig.player->move(CanvasRig::at(15, 5));
    // One line for the press and nine for the stamps from 6 to 14. The capture starts before the
    // rig, so this also shows that creating the canvas logs nothing.
    ASSERT_EQ(log.lines.size(), 1u + 9u);
    for (const auto& line : log.lines) {
      EXPECT_EQ(line.message, "Brush is bigger than the canvas!");
      EXPECT_EQ(line.type, LogType::Info);
    }
    // The start pixel is written apart from the brush stamp, so it appears even though each stamp
    // is refused. No upload follows it: the count stays at the one from creation.
    EXPECT_EQ(rig.inked(), (PixelSet{{5, 5}}));
    EXPECT_EQ(rig.canvas().applyCount(), 1);
  }
}

// There is a single snapshot, white from the start and replaced by SaveState and by ResetCanvas.
// Undo copies it back without using it up.
TEST(RawImageDrawerTest, UndoRestoresTheSnapshot) {
  CanvasRig rig;
  rig.player->tap(CanvasRig::at(100, 100));
  rig.drawer->Undo();
  EXPECT_TRUE(rig.inked().empty()) << "the snapshot of a new canvas is white";

  rig.player->tap(CanvasRig::at(100, 100));
  rig.drawer->SaveState();
  const PixelSet saved = rig.inked();
  rig.player->tap(CanvasRig::at(300, 200));
  rig.drawer->Fill();
  EXPECT_EQ(rig.canvas().getPixel(0, 0), Color::black());
  rig.drawer->Undo();
  EXPECT_EQ(rig.inked(), saved);
  // A second Undo in a row gives the same picture; it does not step further back.
  rig.drawer->Undo();
  EXPECT_EQ(rig.inked(), saved);

  // The saved disc is given up here: after a reset, Undo leads to the white canvas and no longer
  // to the earlier SaveState.
  rig.drawer->ResetCanvas();
  rig.player->tap(CanvasRig::at(100, 100));
  rig.drawer->Undo();
  EXPECT_TRUE(rig.inked().empty()) << "a reset canvas is the snapshot";
}

TEST(RawImageDrawerTest, FillUsesTheCurrentBrushColour) {
  CanvasRig rig;
  // Set after the canvas and brush were made: Fill reads the field when it is called.
  rig.drawer->brushColor = Color::hex(0x2E9E6B);
  rig.drawer->Fill();
  EXPECT_EQ(rig.canvas().getPixel(0, 0), Color::hex(0x2E9E6B));
  EXPECT_EQ(rig.canvas().getPixel(399, 299), Color::hex(0x2E9E6B));
}

TEST(RawImageDrawerTest, EveryWholeCanvasOperationButSaveStateUploads) {
  CanvasRig rig;
  struct Step {
    const char* name;
    void (RawImageDrawer::*operation)();
    int applies;
  };
  // SaveState only reads the canvas, so it has nothing to upload; the other three change the
  // pixels and upload once each.
  for (const Step& step :
       {Step{"SaveState", &RawImageDrawer::SaveState, 0}, Step{"Undo", &RawImageDrawer::Undo, 1},
        Step{"Fill", &RawImageDrawer::Fill, 1},
        Step{"ResetCanvas", &RawImageDrawer::ResetCanvas, 1}}) {
    const int before = rig.canvas().applyCount();
    (rig.drawer->*step.operation)();
    EXPECT_EQ(rig.canvas().applyCount() - before, step.applies) << step.name;
  }
}

TEST(RawImageDrawerTest, WithoutARawImageNothingIsCreatedAndNothingBreaks) {
  RawImageDrawer* drawer = nullptr;
  auto player = testing_support::playScene([&drawer](Scene& scene) {
    Node& root = scene.createRoot("Canvas");
    root.addComponent<Canvas>();
    // The node gets the drawer but no RawImage, so the drawer has no picture to give a texture to.
    drawer = &root.addChild("canvas").addComponent<RawImageDrawer>();
  });
  LogCapture log;
  // The tap and the later step go through the drawer's pointer handling, and the four calls
  // between them through its public operations; each has to cope with having no canvas.
  player->tap(Vec2{100, 100});
  drawer->SaveState();
  drawer->Undo();
  drawer->Fill();
  drawer->ResetCanvas();
  player->step();
  EXPECT_EQ(log.count(LogType::Exception), 0);
}

}  // namespace
