/*
 * Checks the sprites that GlyphSprites makes of single characters: their trimmed boxes, where the
 * ink sits about the baseline, and how they are cached. A sprite knows its box at once but draws
 * its pixels only when its texture is first asked for. It lives only as long as someone holds it,
 * so the tests on sharing depend on which pointers are still held.
 */
#include <gtest/gtest.h>

#include "engine/render/GlyphSprites.h"

using namespace engine;

namespace {

constexpr char32_t kBa = 0x0628;
constexpr char32_t kFatha = 0x064E;
constexpr char32_t kKasra = 0x0650;
constexpr int kSize = 200;

float inkArea(const Sprite& sprite) {
  return static_cast<float>(sprite.rect().width) * sprite.rect().height;
}

TEST(GlyphSpritesTest, LetterHasInkTrimmedToItsBoxWithTheBaselineKept) {
  auto ba = GlyphSprites::shared().glyph("arabic", kBa, kSize);
  const Sprite::PixelRect& box = ba->rect();
  ASSERT_GT(box.width, kSize / 4);
  ASSERT_GT(box.height, kSize / 4);
  EXPECT_LT(box.width, ba->glyphBox.x + 2);    // no wider than its advance
  EXPECT_LT(box.height, ba->glyphBox.y);       // nor taller than a line
  // inkOffset.y is the bottom edge of the ink, measured upwards from the baseline, so adding the
  // height gives the top edge.
  EXPECT_LT(ba->inkOffset.y, 0);               // its dot hangs below the baseline
  EXPECT_GT(ba->inkOffset.y + box.height, 0);  // its body stands above it

  // Trimmed: every edge row and column of the picture has ink; the ink is white.
  const Texture& texture = *ba->texture();
  auto rowHasInk = [&](int y) {
    for (int x = 0; x < texture.width(); ++x)
      if (texture.getPixel(x, y).a > 0) return true;
    return false;
  };
  auto columnHasInk = [&](int x) {
    for (int y = 0; y < texture.height(); ++y)
      if (texture.getPixel(x, y).a > 0) return true;
    return false;
  };
  EXPECT_TRUE(rowHasInk(0));
  EXPECT_TRUE(rowHasInk(texture.height() - 1));
  EXPECT_TRUE(columnHasInk(0));
  EXPECT_TRUE(columnHasInk(texture.width() - 1));
  EXPECT_EQ(texture.getPixel(texture.width() / 2, texture.height() - 1).r, 1.0f);
}

TEST(GlyphSpritesTest, MarksAreSmallAndSitAboveOrBelowTheBaseline) {
  auto ba = GlyphSprites::shared().glyph("arabic", kBa, kSize);
  auto fatha = GlyphSprites::shared().glyph("arabic", kFatha, kSize);
  auto kasra = GlyphSprites::shared().glyph("arabic", kKasra, kSize);
  EXPECT_GT(inkArea(*fatha), 0);
  EXPECT_LT(inkArea(*fatha), inkArea(*ba) / 5);
  EXPECT_EQ(fatha->glyphBox.x, 0);  // a mark does not move the pen
  EXPECT_GT(fatha->inkOffset.y, ba->inkOffset.y + ba->rect().height / 2);
  // The top edge is below 0, so the whole mark hangs under the baseline.
  EXPECT_LT(kasra->inkOffset.y + kasra->rect().height, 0);
}

TEST(GlyphSpritesTest, SpritesAreMadeOncePerFontCharacterAndSize) {
  GlyphSprites& sprites = GlyphSprites::shared();
  auto first = sprites.glyph("arabic", kBa, 120);
  // first is still held, so the cache must return the same object and not an equal one.
  EXPECT_EQ(sprites.glyph("arabic", kBa, 120), first);
  auto larger = sprites.glyph("arabic", kBa, 240);
  EXPECT_NE(larger, first);
  // Rounding and trimming to whole pixels can shift either height, hence the 3 pixels of room.
  EXPECT_NEAR(larger->rect().height, 2 * first->rect().height, 3);
}

TEST(GlyphSpritesTest, BoxIsKnownAtOncePixelsComeWhenFirstAskedForAndGoWithTheSprite) {
  GlyphSprites& sprites = GlyphSprites::shared();
  // The counter belongs to the shared object and other tests can raise it too, so only the
  // difference counts.
  const int before = sprites.rasterisations();
  std::weak_ptr<Sprite> held;
  {
    auto sprite = sprites.glyph("arabic", kBa, 96);
    held = sprite;
    EXPECT_GT(sprite->rect().width, 0);
    EXPECT_FALSE(sprite->madePixels());
    EXPECT_EQ(sprites.rasterisations(), before);
    ASSERT_TRUE(sprite->texture());
    EXPECT_EQ(sprite->texture()->width(), sprite->rect().width);
    EXPECT_EQ(sprite->texture()->height(), sprite->rect().height);
    sprite->texture();
    EXPECT_EQ(sprites.rasterisations(), before + 1) << "drawn once";
  }
  EXPECT_TRUE(held.expired()) << "nobody holds it, so the cache does not either";
  EXPECT_FALSE(sprites.glyph("arabic", kBa, 96)->madePixels()) << "made afresh";
}

TEST(GlyphSpritesTest, CharacterTheFontLacksIsAClearError) {
  try {
    // U+4E00 is a Chinese character, which the Arabic font must lack for this test to mean
    // anything; a call that returns reaches FAIL.
    GlyphSprites::shared().glyph("arabic", 0x4E00, kSize);
    FAIL() << "no error";
  } catch (const FontError& e) {
    EXPECT_NE(std::string(e.what()).find("U+4E00"), std::string::npos) << e.what();
  }
}

}  // namespace
