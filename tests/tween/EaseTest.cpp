/*
 * Checks the easing curves at five points in time, then that a tween fixes its ease when it is
 * created.
 */
#include <gtest/gtest.h>

#include <array>

#include "TweenFixture.h"
#include "tween/Ease.h"

using tween::Ease;

namespace {

// The values at the start and end are exact, but between them a curve may leave the range from 0
// to 1: OutElastic reaches 1.015625 halfway and InElastic falls below 0.
struct EaseCase {
  Ease ease;
  std::array<float, 5> at;  // t = 0, 0.25, 0.5, 0.75, 1
};

// Worked out by hand; the elastic points land where the sine is -1/2, 1/2 and 1.
const EaseCase kEaseCases[] = {
    {Ease::Linear, {0, 0.25f, 0.5f, 0.75f, 1}},
    {Ease::OutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},
    {Ease::OutCirc, {0, 0.6614378f, 0.8660254f, 0.9682458f, 1}},
    {Ease::OutBounce, {0, 0.47265625f, 0.765625f, 0.97265625f, 1}},
    // 1 + 2^(-10t) sin((t - 0.075) 2pi / 0.3)
    {Ease::OutElastic, {0, 1 - 0.1767767f / 2, 1 + 0.03125f / 2, 1 + 0.0055243f, 1}},
    // -2^(10(t - 1)) sin((t - 1.075) 2pi / 0.3)
    {Ease::InElastic, {0, -0.0055243f, -0.03125f / 2, 0.1767767f / 2, 1}},
};

TEST(EaseTest, CurvesMatchHandWorkedValues) {
  for (const EaseCase& c : kEaseCases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(tween::evaluate(c.ease, 0.25f * i), c.at[i], 1e-5f) << "t=" << 0.25f * i;
  }
}

TEST_F(TweenTest, TweensWithoutAnEaseTakeTheDefaultAtCreation) {
  EXPECT_EQ(tween::defaultEase(), Ease::OutQuad);
  a->localScale = {0, 0, 0};
  b->localScale = {0, 0, 0};
  tween::scale(*a, {1, 1, 1}, 1);
  tween::setDefaultEase(Ease::Linear);
  tween::scale(*b, {1, 1, 1}, 1);
  // Thirty frames are half of the one-second tweens. The first keeps OutQuad and stands at 1 - 0.5
  // * 0.5 = 0.75, although the default changed before it ran; the second is linear and stands at
  // 0.5.
  player->stepFrames(30);
  EXPECT_NEAR(a->localScale.x, 0.75f, 1e-4f);
  EXPECT_NEAR(b->localScale.x, 0.5f, 1e-4f);
}

}  // namespace
