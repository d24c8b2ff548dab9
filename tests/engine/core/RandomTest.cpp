#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/core/Random.h"

namespace {

using engine::Random;

// A seed draws the same everywhere: the browser build's library (libc++) and
// the native one's (libstdc++) share the generator and this mapping, so a
// seeded run shows the same letters in both. These are the draws of seed 11.
TEST(RandomTest, ASeedDrawsTheSameOnEveryPlatform) {
  Random::setSeed(11);
  std::vector<int> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(Random::range(0, 28));
  EXPECT_EQ(draws, (std::vector<int>{7, 9, 21, 21, 20, 4, 22, 13}));
}

TEST(RandomTest, DrawsStayInTheirRange) {
  struct Case {
    int a, b;
  };
  Random::setSeed(3);
  for (const Case c : {Case{0, 1}, Case{-5, 5}, Case{INT_MIN, INT_MAX}, Case{INT_MAX - 2, INT_MAX},
                       Case{0, 6}}) {
    for (int i = 0; i < 2000; ++i) {
      const int drawn = Random::range(c.a, c.b);
      ASSERT_GE(drawn, c.a);
      ASSERT_LT(drawn, c.b);
    }
  }
  EXPECT_EQ(Random::range(4, 4), 4) << "an empty range gives its start";
  EXPECT_EQ(Random::range(4, -1), 4);
}

TEST(RandomTest, EveryValueOfASmallRangeComesAsOften) {
  Random::setSeed(8);
  int counts[6] = {};
  for (int i = 0; i < 60000; ++i) ++counts[Random::range(0, 6)];
  for (int count : counts) EXPECT_NEAR(count, 10000, 400);
}

}  // namespace
