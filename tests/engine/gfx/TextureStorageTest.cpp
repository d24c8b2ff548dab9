#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/gfx/Texture.h"

using engine::Color;
using engine::Texture;

namespace {

// A picture made in a released picture's storage, whatever that held and
// whatever its size, is its fill colour all over and its own size (white and
// clear black are filled a byte at a time).
TEST(TextureStorageTest, APictureInReusedStorageIsItsFillAllOver) {
  struct Case {
    int fromWidth, fromHeight, width, height;
  };
  const Case cases[] = {{8, 6, 8, 6}, {8, 6, 4, 3}, {4, 3, 8, 6}, {8, 6, 0, 0}};
  for (const Color fill : {Color{0.0f, 1.0f, 0.0f, 0.5f}, Color::white(), Color{0, 0, 0, 0}})
    for (const Case& c : cases) {
      Texture old(c.fromWidth, c.fromHeight, Color{1, 0, 1, 1});
      old.setPixel(1, 1, Color::black());
      std::vector<uint8_t> storage = old.release();
      EXPECT_EQ(old.width(), 0);
      EXPECT_EQ(storage.size(), static_cast<size_t>(c.fromWidth) * c.fromHeight * 4);
      const Texture made(c.width, c.height, fill, std::move(storage));
      EXPECT_EQ(made.width(), std::max(1, c.width));
      EXPECT_EQ(made.height(), std::max(1, c.height));
      for (const Color& pixel : made.getPixels())
        EXPECT_EQ(pixel, made.getPixel(0, 0)) << c.width << " x " << c.height;
      const uint8_t rgba[4] = {Texture::toByte(fill.r), Texture::toByte(fill.g),
                               Texture::toByte(fill.b), Texture::toByte(fill.a)};
      EXPECT_TRUE(std::equal(rgba, rgba + 4, made.bytes())) << fill.r << " " << fill.a;
    }
}

}  // namespace
