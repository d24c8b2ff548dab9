// Blocks, ink and sprite rects that reach past their picture, however far:
// refused or cut to the picture, never read or written outside it.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "support/core/LogCapture.h"

using namespace engine;

namespace {

// A rectangle tried against an 8 x 8 picture; inside tells whether it fits completely, which
// decides between a result and an exception.
struct Block {
  int x, y, width, height;
  bool inside;
};

const Block kBlocks[] = {
    {0, 0, 8, 8, true},
    {6, 6, 2, 2, true},
    {8, 8, 0, 0, true},  // empty, at the far corner
    {7, 0, 2, 1, false},
    {0, 7, 1, 2, false},
    {-1, 0, 1, 1, false},
    {0, 0, -1, 1, false},
    {1, 0, INT_MAX, 1, false},  // x + width wraps round below the width
    {0, 1, 1, INT_MAX, false},
    {INT_MAX, INT_MAX, 1, 1, false},
    {INT_MAX, 0, INT_MAX, 1, false},
};

TEST(PixelBoundsTest, ABlockOutsideThePictureIsRefusedHoweverFarItReaches) {
  Texture texture(8, 8);
  const Texture source(8, 8, Color::black());
  for (const Block& b : kBlocks) {
    SCOPED_TRACE(testing::Message() << b.x << ", " << b.y << ", " << b.width << ", " << b.height);
    if (b.inside) {
      // The width is widened before multiplying; the empty block at (8, 8) is accepted and gives 0
      // pixels.
      EXPECT_EQ(texture.getPixels(b.x, b.y, b.width, b.height).size(),
                static_cast<size_t>(b.width) * b.height);
      // The block is tried first as the place read from, then as the place written to, because
      // both ends have bounds of their own.
      EXPECT_NO_THROW(texture.copyBlock(source, b.x, b.y, 0, 0, b.width, b.height));
      EXPECT_NO_THROW(texture.copyBlock(source, 0, 0, b.x, b.y, b.width, b.height));
    } else {
      EXPECT_THROW(texture.getPixels(b.x, b.y, b.width, b.height), std::out_of_range);
      // The colour list is empty, yet the error expected is the one for the bounds.
      EXPECT_THROW(texture.setPixels(b.x, b.y, b.width, b.height, {}), std::out_of_range);
      // The block of width -1 is asked only of getPixels and setPixels; copyBlock is not held to
      // throwing for it.
      if (b.width > 0 && b.height > 0) {
        EXPECT_THROW(texture.copyBlock(source, b.x, b.y, 0, 0, b.width, b.height),
                     std::out_of_range);
        EXPECT_THROW(texture.copyBlock(source, 0, 0, b.x, b.y, b.width, b.height),
                     std::out_of_range);
      }
    }
  }
}

TEST(PixelBoundsTest, InkLaidFarOutsideThePictureDropsAllOfIt) {
  const Texture ink(4, 4, Color::black());
  Texture texture(8, 8);
  // Adding the ink's size of 4 to INT_MAX or to INT_MAX - 2 does not fit an int, so clipping must
  // not depend on that sum.
  for (const auto& [left, bottom] : {std::pair{INT_MAX, 0},
                                     {0, INT_MAX},
                                     {INT_MIN, 0},
                                     {0, INT_MIN},
                                     {INT_MAX - 2, INT_MIN + 1}}) {
    texture.blendInk(ink, Color::black(), left, bottom);
    // A texture made without a colour is expected to be white, so one changed pixel would show
    // that ink had landed.
    for (const Color& c : texture.getPixels()) ASSERT_EQ(c, Color::white());
  }
  // The ink spans columns 6 to 9 and rows -2 to 1, so only columns 6 and 7 of rows 0 and 1 are
  // inside. Pixel (5, 1) lies just left of it and (7, 2) just above.
  texture.blendInk(ink, Color::black(), 6, -2);  // one corner's 2 x 2 lands
  EXPECT_EQ(texture.getPixel(7, 1), Color::black());
  EXPECT_EQ(texture.getPixel(5, 1), Color::white());
  EXPECT_EQ(texture.getPixel(7, 2), Color::white());
}

TEST(PixelBoundsTest, ASpriteShowsOnlyThePartOfItsRectInsideItsTexture) {
  struct Case {
    Sprite::PixelRect rect;
    Sprite::PixelRect shown;
  };
  // The shown rect is the overlap with the 8 x 8 texture. For {-2, 4, 4, 64}, columns -2 to 1
  // shrink to 0 and 1, and rows 4 to 67 to 4 to 7, giving {0, 4, 2, 4}. A rect wholly to the
  // right, such as {100, 0, 4, 4}, keeps its height but is pinned to x = 8 with width 0.
  const Case cases[] = {
      {{2, 2, 4, 4}, {2, 2, 4, 4}},
      {{0, 0, 64, 64}, {0, 0, 8, 8}},
      {{-2, 4, 4, 64}, {0, 4, 2, 4}},
      {{100, 0, 4, 4}, {8, 0, 0, 4}},
      {{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {8, 8, 0, 0}},
      {{INT_MIN, 0, INT_MAX, 8}, {0, 0, 0, 8}},
  };
  auto texture = std::make_shared<Texture>(8, 8);
  for (const Case& c : cases) {
    const auto [x, y, width, height] = c.rect;
    SCOPED_TRACE(testing::Message() << x << ", " << y << ", " << width << ", " << height);
    // A new capture for each case keeps the count below to that case's messages.
    testing_support::LogCapture log;
    const Sprite made(texture, c.rect, "made");
    const Sprite lazy(c.rect, "lazy", [&] { return texture; });
    // The lazy sprite gets its texture from the function, so the texture is asked for before its
    // rect is compared with the cut one.
    ASSERT_EQ(lazy.texture(), texture);
    EXPECT_TRUE(made.rect() == c.shown);
    EXPECT_TRUE(lazy.rect() == c.shown);
    const bool cut = !(c.rect == c.shown);
    // A cut rect logs one error for each of the two sprites, with the sprite's name in quotes; a
    // rect that fits logs none.
    EXPECT_EQ(log.count(LogType::Error), cut ? 2 : 0);
    if (cut) {
      EXPECT_TRUE(log.contains("\"made\"") && log.contains("\"lazy\""));
    }
  }
}

}  // namespace
