/*
 * Feeds rectangles to PaintDamage one at a time after reset has set a 100 x 100 output, then
 * compares the list it keeps, order included.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/render/PaintDamage.h"

using engine::PaintDamage;

namespace {

using Box = std::array<int, 4>;  // x, y, w, h

// SDL_Rect has no equality operator, so the rects are turned into arrays that EXPECT_EQ can
// compare.
std::vector<Box> boxes(const std::vector<SDL_Rect>& rects) {
  std::vector<Box> out;
  for (const SDL_Rect& r : rects) out.push_back({r.x, r.y, r.w, r.h});
  return out;
}

TEST(PaintDamageTest, RectsAreClippedMergedWhereTheyOverlapAndKeptFew) {
  struct Case {
    std::string name;
    std::vector<SDL_Rect> added;
    std::vector<Box> expected;
  };
  // A joined box goes to the end of the list. In the last case, joining the first two rects gives
  // 30 x 10 = 300 pixels, only 100 more than they cover apart, which is less than other pairs
  // would add.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"an empty rect", {{10, 10, 0, 5}}, {}},
      {"clipped to the output", {{-10, 90, 30, 30}}, {{0, 90, 20, 10}}},
      {"outside it", {{200, 0, 10, 10}}, {}},
      {"apart", {{0, 0, 10, 10}, {50, 50, 10, 10}}, {{0, 0, 10, 10}, {50, 50, 10, 10}}},
      {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
      {"a join that reaches a third",
       {{0, 0, 10, 10}, {30, 0, 10, 10}, {5, 0, 30, 4}},
       {{0, 0, 40, 10}}},
      {"a fifth apart joins the cheapest pair",
       {{0, 0, 10, 10}, {20, 0, 10, 10}, {60, 60, 10, 10}, {90, 0, 10, 10}, {0, 90, 10, 10}},
       {{60, 60, 10, 10}, {90, 0, 10, 10}, {0, 90, 10, 10}, {0, 0, 30, 10}}},
  };
  for (const Case& c : cases) {
    PaintDamage damage;
    damage.reset(100, 100);
    for (const SDL_Rect& r : c.added) damage.add(r);
    EXPECT_EQ(boxes(damage.rects()), c.expected) << c.name;
  }
  PaintDamage all;
  all.reset(100, 100);
  all.add({5, 5, 5, 5});
  all.addAll();
  EXPECT_EQ(boxes(all.rects()), (std::vector<Box>{{0, 0, 100, 100}}));
}

}  // namespace
