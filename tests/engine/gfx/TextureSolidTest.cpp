#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"

using engine::Color;
using engine::Texture;

namespace {

const Color kPaper{1, 1, 1, 0};
const Color kInk{0.2f, 0.4f, 0.6f, 1};

// What a picture made in one colour knows of itself after each way of
// changing it: still one colour (and which), or no longer known to be.
TEST(TextureSolidTest, APictureKnowsItIsOneColourUntilItIsWritten) {
  struct Case {
    std::string change;
    std::function<void(Texture&)> apply;
    std::optional<Color> solid;
  };
  const Texture ink(2, 2, kInk);
  const Case cases[] = {
      {"nothing", [](Texture&) {}, kPaper},
      {"reads", [](Texture& t) { (void)t.getPixels(); }, kPaper},
      {"a fill", [](Texture& t) { t.fill(kInk); }, kInk},
      {"a pixel", [](Texture& t) { t.setPixel(1, 1, kPaper); }, std::nullopt},
      {"a block", [](Texture& t) { t.setPixels(0, 0, 1, 1, {kInk}); }, std::nullopt},
      {"a copied block", [&](Texture& t) { t.copyBlock(ink, 0, 0, 1, 1, 2, 2); }, std::nullopt},
      {"ink", [&](Texture& t) { t.blendInk(ink, kInk, 0, 0); }, std::nullopt},
      {"ink beside it", [&](Texture& t) { t.blendInk(ink, kInk, 50, 50); }, kPaper},
      {"its bytes to write", [](Texture& t) { (void)t.bytes(); }, std::nullopt},
      {"a pixel, then a fill",
       [](Texture& t) {
         t.setPixel(0, 0, kInk);
         t.fill(kPaper);
       },
       kPaper},
  };
  for (const Case& c : cases) {
    Texture picture(4, 3, kPaper);
    c.apply(picture);
    const Texture& seen = picture;
    ASSERT_EQ(seen.solidPixel().has_value(), c.solid.has_value()) << c.change;
    if (!c.solid) continue;
    EXPECT_EQ(*seen.solidPixel(), Texture::toBytes(*c.solid)) << c.change;
    for (const Color& pixel : seen.getPixels()) {
      EXPECT_EQ(Texture::toBytes(pixel), Texture::toBytes(*c.solid)) << c.change;
    }
  }
}

// A picture of one colour has its pixels made only when they are looked at,
// and then in that colour, the last fill's included.
TEST(TextureSolidTest, APictureOfOneColourIsMadeWhenItsPixelsAreWanted) {
  Texture untouched(64, 32, kInk);
  EXPECT_TRUE(untouched.release().empty());
  // Room given keeps its room, still unwritten; a picture's storage is filled at once.
  std::vector<uint8_t> room;
  room.reserve(64 * 32 * 4 + 4096);
  Texture inRoom(64, 32, kInk, std::move(room));
  std::vector<uint8_t> kept = inRoom.release();
  EXPECT_TRUE(kept.empty());
  EXPECT_GE(kept.capacity(), 64u * 32 * 4 + 4096);
  kept.assign(16, 7);
  Texture inUsed(2, 2, kInk, std::move(kept));
  EXPECT_EQ(inUsed.release().size(), 16u);

  Texture refilled(64, 32, kInk);
  refilled.fill(kPaper);
  const Texture& seen = refilled;
  const uint8_t* bytes = seen.bytes();
  for (size_t i = 0; i < 64 * 32 * 4; i += 4)
    ASSERT_EQ(std::vector<uint8_t>(bytes + i, bytes + i + 4),
              std::vector<uint8_t>({255, 255, 255, 0}))
        << i;
  EXPECT_EQ(refilled.release().size(), 64u * 32 * 4);
}

}  // namespace
