/*
 * Checks the component that reveals a base picture by copying small blocks of it onto a
 * transparent canvas under a held pointer. RevealRig plays a scene with both pictures on the same
 * lower-left corner, and holdAt presses at a canvas pixel. The base pixels carry their own
 * coordinates as colour, so revealed() can tell both where pixels were written and whether they
 * came from the same place in the base.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/writing/PixelDuplicator.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/host/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "support/host/SceneFixture.h"

using namespace engine;

namespace {

// Away from the screen origin, so that screen and canvas coordinates differ and a missing
// conversion between them would show in the copied block.
constexpr Vec2 kCorner{100, 200};

// Base pixel (x, y) holds a colour made of its coordinates, so any copied
// pixel shows where it came from.
Color baseColorAt(int x, int y) { return {x / 255.0f, y / 255.0f, 0.5f, 1}; }

// A copy-reveal canvas of WIDTH x HEIGHT pixels over a base picture of
// BASEWIDTH x BASEHEIGHT, its lower-left corner at screen (100, 200).
struct RevealRig {
  std::unique_ptr<Player> player;
  Ref<PixelDuplicator> duplicator;
  Ref<RawImage> drawing;

  // Both images have their pivot and anchor at the lower left and sit on kCorner, so one canvas
  // pixel is one screen pixel and pixel (0, 0) is the same point in both. The builder fills in
  // duplicator and drawing while playScene runs it.
  RevealRig(int width = 200, int height = 120, int baseWidth = 200, int baseHeight = 120) {
    player = testing_support::playScene([&](Scene& scene) {
      Node& root = scene.createRoot("Canvas");
      root.addComponent<Canvas>();
      auto base = std::make_shared<Texture>(baseWidth, baseHeight);
      for (int y = 0; y < baseHeight; ++y)
        for (int x = 0; x < baseWidth; ++x) base->setPixel(x, y, baseColorAt(x, y));
      Node& baseNode = root.addChild("baseImage");
      baseNode.rect().pivot = {0, 0};
      baseNode.rect().place({0, 0}, kCorner,
                            {static_cast<float>(baseWidth), static_cast<float>(baseHeight)});
      auto& baseImage = baseNode.addComponent<RawImage>();
      baseImage.texture = base;
      Node& drawingNode = root.addChild("drawingCanvas");
      drawingNode.rect().pivot = {0, 0};
      drawingNode.rect().place({0, 0}, kCorner,
                               {static_cast<float>(width), static_cast<float>(height)});
      drawing = &drawingNode.addComponent<RawImage>();
      duplicator = &root.addComponent<PixelDuplicator>();
      duplicator->baseImage = &baseImage;
      duplicator->drawingCanvas = drawing;
    });
  }

  // The rig never assigns this texture; it exists because the duplicator gives the drawing image
  // one.
  Texture& canvas() const { return *drawing->texture; }
  // Leaves the pointer down; call player->release() before holding somewhere else as a new press.
  void holdAt(int x, int y) {
    player->press(kCorner + Vec2{static_cast<float>(x), static_cast<float>(y)});
  }

  // The block of pixels that hold their base colour, as (x, y, width, height);
  // everything else must still be transparent.
  struct Block {
    int x, y, width, height;
    friend bool operator==(const Block&, const Block&) = default;
  };
  Block revealed() const {
    // The minimums start past the far edges and the maximums at -1, so the first revealed pixel
    // sets all four. A maxX still at -1 means that nothing was revealed.
    int minX = canvas().width(), minY = canvas().height(), maxX = -1, maxY = -1;
    for (int y = 0; y < canvas().height(); ++y)
      for (int x = 0; x < canvas().width(); ++x) {
        const Color c = canvas().getPixel(x, y);
        if (c.a == 0) continue;
        EXPECT_NEAR(c.r, baseColorAt(x, y).r, 1e-6) << x << "," << y;
        EXPECT_NEAR(c.g, baseColorAt(x, y).g, 1e-6) << x << "," << y;
        minX = std::min(minX, x), minY = std::min(minY, y);
        maxX = std::max(maxX, x), maxY = std::max(maxY, y);
      }
    if (maxX < 0) return {0, 0, 0, 0};
    // Both ends are included, hence the + 1: columns 95 to 104 give a width of 10.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
  }
};

TEST(PixelDuplicatorTest, StartsTransparentAndCopiesTheBaseBlockAroundThePointer) {
  struct Case {
    const char* name;
    int x, y;
    RevealRig::Block block;
  };
  // A block is 10 x 10 and starts 5 pixels left of and below the pointer. At (2, 2) it would start
  // at -3 and is shifted to 0, keeping its full size. At x = 198 it starts at 193 and only 200 -
  // 193 = 7 columns fit.
  const Case cases[] = {
      {"in the middle", 100, 50, {95, 45, 10, 10}},
      {"near the lower-left corner: moved inside, not cut", 2, 2, {0, 0, 10, 10}},
      {"at the right edge of a 200-wide canvas: cut", 198, 50, {193, 45, 7, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each case, because copied blocks stay on the canvas and would widen the next
    // bounding box.
    RevealRig rig;
    EXPECT_EQ(rig.canvas().getPixel(50, 50), (Color{1, 1, 1, 0}));
    rig.holdAt(c.x, c.y);
    EXPECT_EQ(rig.revealed(), c.block);
  }
}

TEST(PixelDuplicatorTest, AStillPointerCopiesTheSameBlockEveryFrame) {
  RevealRig rig;
  rig.holdAt(100, 50);
  const int uploads = rig.canvas().applyCount();
  const std::vector<Color> first = rig.canvas().getPixels();
  rig.player->stepFrames(3);
  // One upload per frame while the pointer is held, even though the pixels do not change.
  EXPECT_EQ(rig.canvas().applyCount(), uploads + 3);
  EXPECT_EQ(rig.canvas().getPixels(), first);
}

TEST(PixelDuplicatorTest, BeyondTheBasePictureNothingIsCopied) {
  RevealRig rig(200, 120, 100, 60);  // the base covers the lower-left quarter only
  rig.holdAt(150, 100);
  EXPECT_EQ(rig.revealed(), (RevealRig::Block{0, 0, 0, 0}));
  rig.player->release();
  // The block starts at 96 - 5 = 91 and the base ends at column 99, which leaves 9 columns,
  // although the canvas itself goes on to 199.
  rig.holdAt(96, 30);  // straddling the base's right edge: cut to it
  EXPECT_EQ(rig.revealed(), (RevealRig::Block{91, 25, 9, 10}));
}

TEST(PixelDuplicatorTest, ResetClearsAndUndoBringsBackTheSnapshotNotTheClearedLayer) {
  RevealRig rig;
  rig.duplicator->Undo();  // before any snapshot: nothing happens
  EXPECT_EQ(rig.revealed(), (RevealRig::Block{0, 0, 0, 0}));

  rig.holdAt(100, 50);
  rig.player->release();
  // The snapshot has to be taken before the reset. ResetCanvas does not replace it, so Undo brings
  // back the block and not the empty layer.
  rig.duplicator->SaveColorState();
  rig.duplicator->ResetCanvas();
  EXPECT_EQ(rig.revealed(), (RevealRig::Block{0, 0, 0, 0}));
  rig.duplicator->Undo();
  EXPECT_EQ(rig.revealed(), (RevealRig::Block{95, 45, 10, 10}));
}

}  // namespace
