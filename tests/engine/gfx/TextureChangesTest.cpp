/*
 * Blocks are applied to a 10 x 16 texture, which is then asked what changed since a remembered
 * version. The answer is one rectangle around the changes, clipped to the picture. A settle starts
 * the gathering afresh, so a version older than it can only be answered with the whole picture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/gfx/Texture.h"

using engine::Texture;
using Block = Texture::Block;

namespace {

TEST(TextureChangesTest, ChangedSinceGathersTheBlocksAppliedAfterAVersion) {
  struct Case {
    std::string name;
    std::function<void(Texture&)> change;  // after a settle() at the texture's version then
    Block expected;
  };
  const Case cases[] = {
      {"nothing", [](Texture&) {}, {}},
      {"one block",
       [](Texture& t) {
         t.apply({2, 3, 4, 5});
       },
       {2, 3, 4, 5}},
      {"two blocks joined",
       [](Texture& t) {
         // The first block ends at (3, 3) and the second at (9, 7), so the rectangle from (1, 1)
         // around both is 8 wide and 6 high.
         t.apply({1, 1, 2, 2});
         t.apply({6, 4, 3, 3});
       },
       {1, 1, 8, 6}},
      {"clipped to the picture",
       [](Texture& t) {
         t.apply({-5, 12, 10, 100});
       },
       {0, 12, 5, 4}},
      {"far outside",
       [](Texture& t) {
         // Position plus size is 2^31 here, one more than a 32-bit int holds.
         t.apply({1 << 30, 1 << 30, 1 << 30, 1 << 30});
       },
       {}},
      {"a noted pixel goes with the next apply",
       [](Texture& t) {
         t.markChanged({0, 0, 1, 1});
         t.apply({3, 3, 1, 1});
       },
       {0, 0, 4, 4}},
      {"the whole picture", [](Texture& t) { t.apply(); }, {0, 0, 10, 16}},
  };
  for (const Case& c : cases) {
    Texture texture(10, 16);
    // Settling first keeps the texture's creation out of the changes measured from this version.
    texture.settle();
    const uint64_t seen = texture.version();
    c.change(texture);
    EXPECT_EQ(texture.changedSince(seen), c.expected) << c.name;
  }
}

TEST(TextureChangesTest, AVersionFromBeforeTheLastSettleGetsTheWholePicture) {
  Texture texture(10, 16);
  const uint64_t old = texture.version();
  texture.apply({1, 1, 1, 1});
  texture.settle();  // another uploader took it here
  texture.apply({2, 2, 1, 1});
  EXPECT_EQ(texture.changedSince(old), (Block{0, 0, 10, 16}));
  // One apply moves the version on by one, so version() - 1 is the version at the settle.
  EXPECT_EQ(texture.changedSince(texture.version() - 1), (Block{2, 2, 1, 1}));
  EXPECT_TRUE(texture.changedSince(texture.version()).empty());
}

}  // namespace
