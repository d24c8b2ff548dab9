/*
 * Steps BounceAnimation frame by frame on a single panel and compares its scale with the easing
 * curves. Pop-ins jump to a start scale and ease to the default one. Pop-outs leave from the scale
 * the panel has, may swing the other way first, and end by running the completion action and
 * deactivating the panel. The rest covers stopping a pop-out and toggling the panel while it
 * plays.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "PanelRig.h"
#include "app/anim/BounceAnimation.h"

namespace anim_test {
namespace {

using Lumovara::BounceAnimation;

class BounceAnimationTest : public PanelRig {
 protected:
  void SetUp() override {
    play([](engine::Node& canvas) { panel(canvas, "panel").addComponent<BounceAnimation>(); });
    // The scale at which pop-ins come to rest.
    bounce().setDefaultScale({1, 1});
  }
  engine::Node& p() const { return node("Canvas/panel"); }
  BounceAnimation& bounce() const { return component<BounceAnimation>("Canvas/panel"); }
  engine::Vec3 scale() const { return p().rect().localScale; }
};

TEST_F(BounceAnimationTest, PopInsStartFromTheirScaleAndEaseToRest) {
  struct Case {
    const char* name;
    bool membesar, isBouncing;
    float start;
    tween::Ease ease;
  };
  const Case cases[] = {{"grow", true, false, 0, tween::Ease::OutCirc},
                        {"shrink", false, false, 2, tween::Ease::OutCirc},
                        {"grow bouncing", true, true, 0, tween::Ease::OutElastic},
                        {"shrink bouncing", false, true, 2, tween::Ease::InElastic}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Neither a start scale nor the rest scale, so the check right after bounceIn proves that the
    // panel jumps to its start whatever scale it had.
    p().rect().localScale = {0.7f, 0.7f, 1};
    bounce().bounceIn(c.membesar, c.isBouncing);
    expectNear(scale(), {c.start, c.start, 0});
    EXPECT_TRUE(bounce().isPlaying());
    frames(fps() / 4);
    // A quarter of the one second bounce has passed, so the curve is read at 0.25.
    const float expected = engine::lerp(c.start, 1.0f, tween::evaluate(c.ease, 0.25f));
    expectNear(scale(), {expected, expected, 0});
    // Written as a remainder so that both parts add up to exactly one second of frames. At 30
    // frames a second that is 7 + 23, where three quarters rounded down would give 22 and stop a
    // frame short.
    frames(fps() - fps() / 4);
    expectNear(scale(), {1, 1, 0});
    EXPECT_FALSE(bounce().isPlaying());
    EXPECT_TRUE(p().activeSelf());
  }
}

struct PopOutCase {
  const char* name;
  float duration;
  bool membesar, isBouncing;
  std::optional<float> counterSwing;  // the scale reached first, when there is one
  double counterSeconds;
  float final;
  // Counted from the end of the counter swing, when there is one. A bouncing pop-out spends 30% of
  // its duration on the swing and 70% on the final stage (0.15 and 0.35 of 0.5), a plain one takes
  // half its duration in all.
  double finalSeconds;
};
// Lets GoogleTest print a case by its name instead of its raw bytes.
void PrintTo(const PopOutCase& c, std::ostream* os) { *os << c.name; }

const PopOutCase kPopOuts[] = {
    // The pop-up's hide: a little bigger first, then nothing.
    {"vanish bouncing", 0.5f, false, true, 1.5f, 0.15, 0, 0.35},
    {"vanish", 1, false, false, std::nullopt, 0, 0, 0.5},
    {"grow away bouncing", 1, true, true, 0.5f, 0.3, 2, 0.7},
    {"grow away", 1, true, false, std::nullopt, 0, 2, 0.5},
};

class BounceOutTest : public BounceAnimationTest,
                      public ::testing::WithParamInterface<PopOutCase> {};

TEST_P(BounceOutTest, PopOutReachesItsScalesThenDeactivates) {
  const PopOutCase& c = GetParam();
  bounce().duration = c.duration;
  int runs = 0;
  bounce().OnCompleteEvent.set(p(), [&] {
    ++runs;
    EXPECT_TRUE(p().activeSelf()) << "the action runs before the panel goes";
  });
  bounce().bounceOut(c.membesar, c.isBouncing);
  EXPECT_TRUE(bounce().isPlaying());
  int gone = framesIn(c.finalSeconds);
  if (c.counterSwing) {
    frames(framesIn(c.counterSeconds));
    expectNear(scale(), {*c.counterSwing, *c.counterSwing, 0});
    // The second stage starts from the first one's completion, a frame later.
    frames(1);
    // The frame just run belongs to the final stage. At 60 frames a second, 0.35 seconds are 21
    // frames: this one, 19 with the panel still active, and the last one, which deactivates it.
    gone -= 1;
  }
  frames(gone - 1);
  EXPECT_TRUE(p().activeSelf());
  frames(1);
  expectNear(scale(), {c.final, c.final, 0});
  EXPECT_FALSE(p().activeSelf());
  EXPECT_FALSE(bounce().isPlaying());
  EXPECT_EQ(runs, 1);
}

INSTANTIATE_TEST_SUITE_P(Stages, BounceOutTest, ::testing::ValuesIn(kPopOuts),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(BounceAnimationTest, PopOutStartsFromTheScaleThePanelHas) {
  p().rect().localScale = {0.5f, 0.5f, 1};
  bounce().bounceOut(true, false);
  frames(fps() / 4);
  // A plain pop-out lasts half a second here, so a quarter of a second is its midpoint. OutQuad
  // gives 0.75 there, and the scale is 0.5 + 0.75 * 1.5 = 1.625.
  const float expected = engine::lerp(0.5f, 2.0f, tween::evaluate(tween::Ease::OutQuad, 0.5f));
  EXPECT_NEAR(scale().x, expected, 1e-3f);
}

TEST_F(BounceAnimationTest, AStoppedPopOutKeepsItsActionForTheNextBounce) {
  int runs = 0;
  // A default scale other than 1 makes it visible that stopping returns the panel to its default.
  bounce().setDefaultScale({1.5f, 1.5f});
  bounce().OnCompleteEvent.set(p(), [&] { ++runs; });
  bounce().bounceOut(false, true);
  // Half a second is past the 0.3 second counter swing, so the pop-out is stopped in its final
  // stage.
  frames(fps() / 2);
  bounce().stopAnimation();
  EXPECT_TRUE(p().activeSelf());
  expectNear(scale(), {1.5f, 1.5f, 0});
  EXPECT_FALSE(bounce().isPlaying());
  EXPECT_TRUE(bounce().OnCompleteEvent.isSet());

  frames(2 * fps());
  EXPECT_TRUE(p().activeSelf()) << "the stopped pop-out never completes";
  EXPECT_EQ(runs, 0);
  // The action kept from the stopped pop-out runs when this pop-in completes. The panel stays
  // active, because only pop-outs deactivate it.
  bounce().bounceIn(true, false);
  frames(fps());
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(p().activeSelf());
}

TEST_F(BounceAnimationTest, EnablingAndDisablingLeavePlayingAlone) {
  bounce().bounceIn(true, true);
  frames(5);
  p().setActive(false);
  // Playing is a state of the animation and not of the panel, so code that waits for it to end
  // must not take an inactive panel as the sign.
  EXPECT_TRUE(bounce().isPlaying());
  p().setActive(true);
  EXPECT_TRUE(bounce().isPlaying());
}

}  // namespace
}  // namespace anim_test
