/*
 * Checks the values that rotation and punch tweens give a panel on chosen frames. The tests start
 * a tween on a panel of the fixture, step the player a counted number of frames and compare the
 * panel with figures worked out beforehand. The tables reuse one panel, so every case sets its
 * start value first and runs its tween to the end before the next begins. The outsize punch counts
 * are also put to the leg arithmetic directly, without a player.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "tween/Punch.h"

#include "TweenFixture.h"

using engine::Vec3;
using tween::RotateMode;

namespace {

struct RotationCase {
  RotateMode mode;
  float from, to, halfway;
};

TEST_F(TweenTest, LocalRotationTurnsTheShortWayOrPlainlyBeyond360) {
  // From 350 to 10 the short way is +20, so halfway is 360; plainly it is -340, so halfway is 180.
  // From 0 to 270 the short way is -90, so halfway is -45, against 135 plainly.
  const RotationCase cases[] = {
      {RotateMode::Shortest, 350, 10, 360}, {RotateMode::Beyond360, 350, 10, 180},
      {RotateMode::Shortest, 0, 270, -45},  {RotateMode::Beyond360, 0, 270, 135},
      {RotateMode::Shortest, 0, -90, -45},  {RotateMode::Beyond360, 0, 720, 360},
  };
  for (const RotationCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    a->localEulerAngles = {c.from, c.from, 0};
    tween::localRotation(*a, {c.to, c.to, 0}, 0.5f, c.mode).setEase(tween::Ease::Linear);
    // 15 of the 30 frames that 0.5 s takes; with linear ease that is exactly half the turn.
    player->stepFrames(15);
    EXPECT_NEAR(a->localEulerAngles.y, c.halfway, 1e-3f);
    EXPECT_NEAR(a->localEulerAngles.x, c.halfway, 1e-3f);
    player->stepFrames(15);
    // Compared exactly: the short way from 350 arrives at 370, yet the panel must hold the 10 it
    // was given.
    EXPECT_EQ(a->localEulerAngles, (Vec3{c.to, c.to, 0})) << "ends on the end value as given";
  }
}

TEST_F(TweenTest, WorldRotationBeyond360MakesWholeTurnsAndShortestStaysPut) {
  tween::worldRotation(*a, {0, 720, 0}, 1, RotateMode::Beyond360).setEase(tween::Ease::Linear);
  // The same end without a mode: 720 degrees is the orientation b already has, so it must not
  // move.
  tween::worldRotation(*b, {0, 720, 0}, 1).setEase(tween::Ease::Linear);
  // 720 degrees a second, read back within 0..360: frame 40 is 480 degrees on.
  int frame = 0;
  for (auto [at, expectedY] : {std::pair{10, 120.0f}, {20, 240.0f}, {40, 120.0f}, {50, 240.0f}}) {
    // The table holds absolute frames, so only the difference is stepped: 10, 10, 20, then 10.
    player->stepFrames(at - frame);
    frame = at;
    EXPECT_NEAR(a->worldEulerAngles().y, expectedY, 1e-2f) << "frame " << at;
    EXPECT_NEAR(b->worldEulerAngles().y, 0, 1e-2f);
  }
}

struct PunchCase {
  int vibrato;
  float elasticity;
  Vec3 punch;
  std::vector<std::pair<int, float>> scaleXAtFrame;  // 60 fps, start scale 1, 0.5 s
};

TEST_F(TweenTest, PunchScaleSpringsOutAndBackInGrowingLegs) {
  // Out-quad is 0.75 done at half a leg, so frame 5 gives 1 - 0.25 * 0.75 = 0.8125 and frame 20
  // gives 0.75 + 0.25 * 0.75 = 0.9375. Frame 29 is 19/20 through the second leg: 1 - 0.05 * 0.05 =
  // 0.9975 of the way, or 0.999375.
  const PunchCase cases[] = {
      // Two legs of 10 and 20 frames: out to 0.75, then back; each leg eases out-quad.
      {1,
       1,
       {-0.25f, -0.25f, -0.25f},
       {{5, 0.8125f}, {10, 0.75f}, {20, 0.9375f}, {29, 0.999375f}, {30, 1}}},
      // Three legs of 5, 10 and 15 frames: to 1.3, to 1 - 0.3 * 2/3 * 0.5, back to 1.
      {6, 0.5f, {0.3f, 0, 0}, {{5, 1.3f}, {15, 0.9f}, {30, 1}}},
  };
  for (const PunchCase& c : cases) {
    SCOPED_TRACE(c.vibrato);
    a->localScale = Vec3::one();
    bool completed = false;
    tween::punchScale(*a, c.punch, 0.5f, c.vibrato, c.elasticity).onComplete([&] {
      completed = true;
    });
    int frame = 0;
    for (auto [at, expected] : c.scaleXAtFrame) {
      player->stepFrames(at - frame);
      frame = at;
      EXPECT_NEAR(a->localScale.x, expected, 1e-4f) << "frame " << at;
    }
    // The last frame listed is 30, the tween's full 0.5 s, so the completion is due by now.
    EXPECT_TRUE(completed);
    EXPECT_EQ(a->localScale, Vec3::one());
  }
}

TEST_F(TweenTest, APunchWithVibratoOutOfAllProportionStillSpringsBackToItsStart) {
  // n (n + 1) overflowed an int from n = 46341 on; an outsize count, its conversion.
  struct Case {
    int vibrato;
    float duration;
    int legs;
  };
  // The expected count is vibrato times duration, capped at kMaxLegs. 50000 * 50001 is
  // 2,500,050,000, above the int limit of 2,147,483,647; 10 * 1e30 fits no int at all.
  const Case cases[] = {{50000, 1, 50000},
                        {INT_MAX, 0.5f, tween::Punch::kMaxLegs},
                        {10, 1e30f, tween::Punch::kMaxLegs}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vibrato << " for " << c.duration << " s");
    const int legs = tween::Punch::legCount(c.vibrato, c.duration);
    EXPECT_EQ(legs, c.legs);
    for (const float progress : {0.0f, 0.3f, 0.999f}) {
      const Vec3 at = tween::Punch::at(Vec3::one(), {0.5f, 0.5f, 0}, legs, 1, progress);
      // The punch is 0.5 on x, so no leg may carry x further than that from its start of 1.
      EXPECT_TRUE(std::isfinite(at.x) && std::fabs(at.x - 1) <= 0.5f) << progress << ": " << at.x;
    }
    EXPECT_EQ(tween::Punch::at(Vec3::one(), {0.5f, 0.5f, 0}, legs, 1, 1), Vec3::one());
  }
  // A duration that is not a number still gives two legs, the least that go out and come back.
  EXPECT_EQ(tween::Punch::legCount(5, std::nanf("")), 2);

  a->localScale = Vec3::one();
  tween::punchScale(*a, {0.5f, 0.5f, 0}, 0.5f, INT_MAX, 1);
  // One frame more than the 30 of the tween's 0.5 s.
  player->stepFrames(31);
  EXPECT_EQ(a->localScale, Vec3::one());
}

}  // namespace
