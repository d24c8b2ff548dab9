/*
 * Checks a flip as two half-second phases: the panel turns 90 degrees away from its rest, then
 * back to it. One action runs between the phases and one at the end, and the tests record what the
 * phase, the playing flag and the rotation are when they run. Further tests cover the direction of
 * the turn, stopping or disabling halfway, and how long a set action is kept.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "PanelRig.h"
#include "app/anim/FlipAnimation.h"

namespace anim_test {
namespace {

using Lumovara::FlipAnimation;
using Direction = FlipAnimation::FlipDirection;
using Phase = FlipAnimation::FlipPhase;

// The angles are relative to the rest: flipping up from a tilt of 20 goes to 20 + 90 = 110 and
// flipping down to 20 - 90 = -70, and both come back to 20.
struct FlipCase {
  const char* name;
  engine::Vec3 rest;  // the panel's rotation when its facade is created
  Direction direction;
  engine::Vec3 away;
  engine::Vec3 back;
};
void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.name; }

const FlipCase kFlips[] = {
    {"right", {0, 0, 0}, Direction::FLIP_RIGHT, {0, -90, 0}, {0, 0, 0}},
    {"left", {0, 0, 0}, Direction::FLIP_LEFT, {0, 90, 0}, {0, 0, 0}},
    {"up from a tilt", {20, 0, 0}, Direction::FLIP_UP, {110, 0, 0}, {20, 0, 0}},
    {"down from a tilt", {20, 0, 0}, Direction::FLIP_DOWN, {-70, 0, 0}, {20, 0, 0}},
    // The z angle is not kept.
    {"a z tilt is lost", {0, 0, 10}, Direction::FLIP_RIGHT, {0, -90, 0}, {0, 0, 0}},
};

class FlipTest : public PanelRig, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTest, TurnsAwayThenBackWithItsActionsBetweenThePhases) {
  const FlipCase& c = GetParam();
  play([&](engine::Node& canvas) {
    animated<FlipAnimation>(canvas, "panel").rect().localEulerAngles = c.rest;
  });
  engine::Node& p = node("Canvas/panel");
  auto& flip = component<FlipAnimation>("Canvas/panel");
  std::vector<Phase> phaseInAction;
  engine::Vec3 rotationInAction;
  // The rotation is captured inside the action because this is the moment at which the turn away
  // is complete. The phase still reads TURN_AWAY here and has moved on to TURN_BACK by the time
  // the test sees it.
  flip.OnTurnAwayComplete.set(p, [&] {
    phaseInAction.push_back(flip.getPhase());
    rotationInAction = p.rect().localEulerAngles;
  });
  // By now the flip has fully ended, with phase NONE and playing false.
  flip.OnCompleteEvent.set(p, [&] {
    phaseInAction.push_back(flip.getPhase());
    EXPECT_FALSE(flip.isPlaying());
  });

  flip.flip(c.direction);
  EXPECT_EQ(flip.getPhase(), Phase::TURN_AWAY);
  EXPECT_TRUE(flip.isPlaying());
  frames(fps() / 2);
  expectNear(rotationInAction, c.away);
  EXPECT_EQ(flip.getPhase(), Phase::TURN_BACK);
  frames(fps() / 2);
  expectNear(p.rect().localEulerAngles, c.back);
  EXPECT_EQ(flip.getPhase(), Phase::NONE);
  EXPECT_EQ(phaseInAction, (std::vector<Phase>{Phase::TURN_AWAY, Phase::NONE}));
}

INSTANTIATE_TEST_SUITE_P(Directions, FlipTest, ::testing::ValuesIn(kFlips),
                         [](const auto& info) { return testName(info.param.name); });

class FlipAnimationTest : public PanelRig {
 protected:
  void SetUp() override {
    play([](engine::Node& canvas) { animated<FlipAnimation>(canvas, "panel"); });
  }
  engine::Node& p() const { return node("Canvas/panel"); }
  FlipAnimation& flip() const { return component<FlipAnimation>("Canvas/panel"); }
};

// From 170 a left flip adds 90 and aims at 260, the same angle as -100. Interpolating to -100
// would sweep 270 degrees downwards, so an angle between 170 and 260 halfway through the phase
// proves the short way.
TEST_F(FlipAnimationTest, TheTurnsGoTheShortWayRound) {
  // The rest and the current rotation are set to the same angle, so that the turn starts exactly
  // at rest.
  flip().setDefaultRotation({0, 170});
  p().rect().localEulerAngles = {0, 170, 0};
  flip().flip(Direction::FLIP_LEFT);  // to 260, which is -100: 90 degrees on
  frames(fps() / 4);
  const float y = p().rect().localEulerAngles.y;
  EXPECT_GT(y, 170);
  EXPECT_LT(y, 260);
}

// A stop before the halfway point runs neither action and does not discard them. The second flip
// then runs each of them once.
TEST_F(FlipAnimationTest, AStopInTheFirstHalfRestoresRestAndKeepsBothActions) {
  int turnedAway = 0, completed = 0;
  flip().OnTurnAwayComplete.set(p(), [&] { ++turnedAway; });
  flip().OnCompleteEvent.set(p(), [&] { ++completed; });
  flip().flip(Direction::FLIP_UP);
  frames(fps() / 4);
  flip().stopAnimation();
  EXPECT_EQ(p().rect().localEulerAngles, (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(flip().getPhase(), Phase::NONE);
  EXPECT_FALSE(flip().isPlaying());
  // A full second is as long as a whole flip, so a turn that had survived the stop would have run
  // its action by now.
  frames(fps());
  EXPECT_EQ(turnedAway, 0);
  EXPECT_TRUE(flip().OnTurnAwayComplete.isSet());

  flip().flip(Direction::FLIP_UP);
  frames(fps());
  EXPECT_EQ(turnedAway, 1) << "kept for the next flip";
  EXPECT_EQ(completed, 1);
}

// The slot is empty once the running action returns, even if that action has just filled it. A
// follow-up action must be set after the current one has finished.
TEST_F(FlipAnimationTest, AnActionSettingANewActionFromInsideLosesIt) {
  int second = 0;
  flip().OnCompleteEvent.set(p(), [&] { flip().OnCompleteEvent.set(p(), [&] { ++second; }); });
  flip().flip(Direction::FLIP_RIGHT);
  frames(fps());
  EXPECT_FALSE(flip().OnCompleteEvent.isSet());
  flip().flip(Direction::FLIP_RIGHT);
  frames(fps());
  EXPECT_EQ(second, 0);
}

// After disabling, getPhase() still reports the interrupted phase, so isPlaying() is the one to
// ask whether a flip is running.
TEST_F(FlipAnimationTest, EnablingOrDisablingClearsPlayingButNotThePhase) {
  flip().flip(Direction::FLIP_DOWN);
  frames(5);
  p().setActive(false);
  EXPECT_FALSE(flip().isPlaying());
  EXPECT_EQ(flip().getPhase(), Phase::TURN_AWAY);
}

}  // namespace
}  // namespace anim_test
