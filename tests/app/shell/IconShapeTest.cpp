// The icons as drawn: a shape's bounds only spare the questions whose answer
// is no, so every picture keeps every pixel it had before shapes had bounds.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "app/shell/Icon.h"
#include "app/shell/IconShape.h"
#include "engine/gfx/Texture.h"

namespace {

// Two pictures of one size that differ in a single byte always get different results: the xor
// keeps the difference, and multiplying by an odd number modulo 2^64 can be undone, so later equal
// bytes cannot cancel it. The size itself is not hashed, which is why each size has its own
// fingerprint.
uint64_t fingerprint(const engine::Texture& texture) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the RGBA bytes
  const size_t count = static_cast<size_t>(texture.width()) * texture.height() * 4;
  for (size_t i = 0; i < count; ++i) hash = (hash ^ texture.bytes()[i]) * 1099511628211ull;
  return hash;
}

TEST(IconShapeTest, EveryIconKeepsItsPictureAtEverySize) {
  // The length of this array also sets the length of each fingerprint row. A size added here
  // without its fingerprints leaves zeros in the rows, and the comparison then fails.
  constexpr std::array kSizes{17, 48, 96, 128};
  struct Drawn {
    Icon::Kind kind;
    std::array<uint64_t, kSizes.size()> fingerprints;
  };
  // Taken from the drawing that asked every point of every part.
  const std::vector<Drawn> expected{
      {Icon::Kind::Book,
       {0x15a28f683dad34de, 0x7f60b1d3b0b2f1a3, 0x9aca3350f64c015b, 0xea29a71e7ba3c233}},
      {Icon::Kind::Pencil,
       {0xcab5039411c4095f, 0x34add7b562d4e35a, 0xba138b00a587f4e3, 0xfcde9f53bfc80932}},
      {Icon::Kind::Sheets,
       {0xa4806128dbfa9efe, 0xd2fb3bf84258e673, 0xe17745dfce74ab22, 0x7bf901651600423b}},
      {Icon::Kind::Door,
       {0xb515c2e4adc58417, 0xe549ef8d7e0bf9f3, 0x3eb3a6e66c9fb6c3, 0xd2531c81f4bd3603}},
      {Icon::Kind::Home,
       {0x0c024092639b4186, 0x6e03ab795159b65b, 0xfd9bbf035898e66b, 0x022634cfa9a0c6e3}},
      {Icon::Kind::Grid,
       {0xcf17fb5058dce6af, 0x78388f674c6ab903, 0xc52f258555269753, 0x4d6742c9b0716e73}},
      {Icon::Kind::Speaker,
       {0x60825e2c6bc3f5bf, 0x873342cf90bf1343, 0xd030981f1847ca13, 0x5a8be46892cde543}},
      {Icon::Kind::Lock,
       {0xacd5300397c6d257, 0xe26576bdded6e16b, 0xac76172854b23f7b, 0x1461dcf97173d7f3}},
      {Icon::Kind::Star,
       {0x9b37bd3b1b26f92f, 0xbab10c1877085a43, 0xa0b9d065540025db, 0x5e1e772b68396423}},
      {Icon::Kind::StarOutline,
       {0x8197e9cbf0ae8e57, 0xc19e7bf4bc4c3fbb, 0x013474f3d2e496fb, 0x08a45dac8034493b}},
      {Icon::Kind::Medal,
       {0x7d320f85f8c66c66, 0x7efbf0028c1d31a2, 0x022d24f8cec6d58a, 0x97166ce3cddfbaca}},
      {Icon::Kind::Dot,
       {0x6d152f64639114cf, 0x55b0c6f2073be933, 0xbac5594725b31f83, 0x73614cbc54613323}},
      {Icon::Kind::ArrowLeft,
       {0x66986640613130fe, 0x89c264a6fc319ef3, 0x129176bcd5e29593, 0xb55dfacfefae04b3}},
      {Icon::Kind::ArrowRight,
       {0x51a426bc4baa617e, 0x7271b76b08542013, 0x73dfd281be3790b3, 0xef947d04f245b3b3}},
  };
  // Fingerprints stand in the order of kSizes, so index i picks both the size and its expected
  // value. Only kinds with a row above are compared; a new kind needs a row to be covered.
  for (const Drawn& icon : expected)
    for (size_t i = 0; i < kSizes.size(); ++i)
      EXPECT_EQ(fingerprint(*Icon::shape(icon.kind).draw(kSizes[i])), icon.fingerprints[i])
          << Icon::name(icon.kind) << " at " << kSizes[i] << " pixels";
}

// Bounds must hold every point of the shape, or parts of it would vanish from the drawing, yet be
// tight enough to rule points out.
TEST(IconShapeTest, BoundsFollowWhatAShapeIsMadeOf) {
  using S = IconShape;
  // A box is given by two opposite corners, here 0.2 to 0.4 on both axes; a disc by its centre and
  // radius.
  const S box = S::box({0.2f, 0.2f}, {0.4f, 0.4f});
  const S disc = S::disc({0.7f, 0.7f}, 0.1f);
  struct Case {
    const char* name;
    S shape;
    engine::Vec2 inside, outside;  // a point of the shape, a point outside its bounds
  };
  // A difference keeps the bounds of its left side, so the disc's centre falls outside. An
  // intersection shrinks to the overlap, 0.3 to 0.4, which leaves out 0.25. The quarter turn goes
  // round the middle of the unit square: the box's centre (0.2, 0.5) lies (-0.3, 0) from it, turns
  // to (0, -0.3) and lands on (0.5, 0.2).
  const std::vector<Case> cases{
      {"either", box | disc, {0.7f, 0.7f}, {0.1f, 0.5f}},
      {"this but not that", box - disc, {0.3f, 0.3f}, {0.7f, 0.7f}},
      {"both", box & S::box({0.3f, 0.3f}, {0.6f, 0.6f}), {0.35f, 0.35f}, {0.25f, 0.25f}},
      {"turned a quarter",
       S::box({0.1f, 0.4f}, {0.3f, 0.6f}).rotated(90),
       {0.5f, 0.2f},
       {0.2f, 0.5f}},
      {"nothing and a box", S::nothing() | box, {0.3f, 0.3f}, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.shape.contains(c.inside)) << c.name;
    EXPECT_TRUE(c.shape.bounds().holds(c.inside)) << c.name;
    EXPECT_FALSE(c.shape.bounds().holds(c.outside)) << c.name;
  }
  // An empty shape has bounds that hold no point, which is also why joining it to a box must not
  // stretch the box's bounds.
  EXPECT_FALSE(S::nothing().bounds().holds({0.5f, 0.5f}));
}

}  // namespace
