/*
 * Checks the transparency pulse of a panel by stepping frames and reading the alpha of its
 * CanvasGroup. There is no facade here: the fixture adds the group and the fade itself, so nothing
 * else drives the alpha. Timing is measured by cutting the pulse into rising, resting and falling
 * stretches and counting their frames. Other tests cover stopping, overlapping loops, automatic
 * start and a panel without a group.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PanelRig.h"
#include "app/anim/FadeAnimation.h"
#include "support/core/LogCapture.h"

namespace anim_test {
namespace {

class FadeAnimationTest : public PanelRig {
 protected:
  // autoStart has to be set while the canvas is being built, because the fade reads it when it
  // starts.
  void build(bool autoStart = false) {
    play([autoStart](engine::Node& canvas) {
      engine::Node& p = panel(canvas, "panel");
      p.addComponent<engine::CanvasGroup>();
      p.addComponent<FadeAnimation>().autoStart = autoStart;
    });
  }
  FadeAnimation& fade() const { return component<FadeAnimation>("Canvas/panel"); }
  float alpha() const { return alphaOf(node("Canvas/panel")); }
  void setAlpha(float a) { node("Canvas/panel").getComponent<engine::CanvasGroup>()->alpha = a; }

  // Frames spent in each stretch of the pulse: rising, resting at 1, falling,
  // resting at 0, and so on, for COUNT stretches.
  std::vector<int> stretches(int count) {
    // The current stretch is inferred from how the alpha changes, so an unchanged alpha leaves it
    // as it was, which is how rests are counted. The frame that changes the stretch is counted in
    // the new one.
    std::vector<int> lengths;
    enum class Where {
      Rising,
      AtTop,
      Falling,
      AtBottom
    } where = alpha() >= 1 ? Where::AtTop : Where::Rising;
    int length = 0;
    // The frame limit ends the loop if the pulse stalls. The list then comes back short, and the
    // callers' size check fails instead of the test hanging.
    for (int frame = 0; frame < 100000 && static_cast<int>(lengths.size()) < count; ++frame) {
      const float before = alpha();
      player->step();
      const float now = alpha();
      Where next = where;
      if (now > before) next = now >= 1 ? Where::AtTop : Where::Rising;
      else if (now < before) next = now <= 0 ? Where::AtBottom : Where::Falling;
      if (next != where) {
        lengths.push_back(length);
        length = 0;
        where = next;
      }
      ++length;
    }
    return lengths;
  }
};

// Five stretches reach into the second rise, which shows that the pulse repeats. The tolerance of
// two frames absorbs rounding from adding up small alpha steps.
TEST_F(FadeAnimationTest, PulsesUpAndDownWithARestAtEachEnd) {
  build();
  setAlpha(0);
  fade().fadeInAndOut();
  // Rising 10 s at 0.1 a second, a rest of just over a second, falling 10 s, a rest.
  const std::vector<int> lengths = stretches(5);
  ASSERT_EQ(lengths.size(), 5u);
  EXPECT_NEAR(lengths[0], 10 * fps(), 2);
  EXPECT_NEAR(lengths[1], fps() + 1, 2);
  EXPECT_NEAR(lengths[2], 10 * fps(), 2);
  EXPECT_NEAR(lengths[3], fps() + 1, 2);
  EXPECT_NEAR(lengths[4], 10 * fps(), 2);
}

TEST_F(FadeAnimationTest, APanelAlreadyOpaqueRestsFirst) {
  build();
  setAlpha(1);
  fade().speed = 1;
  fade().fadeInAndOut();
  const std::vector<int> lengths = stretches(2);
  ASSERT_EQ(lengths.size(), 2u);
  EXPECT_NEAR(lengths[0], fps() + 1, 2) << "the rest at the top comes first";
  EXPECT_NEAR(lengths[1], fps(), 2) << "then a one-second fall at speed 1";
}

TEST_F(FadeAnimationTest, StopMakesThePanelOpaqueOnTheNextStepAndEndsEveryLoop) {
  build();
  setAlpha(0);
  fade().speed = 1;
  fade().fadeInAndOut();
  fade().fadeInAndOut();  // a second loop beside the first
  frames(10);
  // Two loops of 10 frames at speed 1 add 2 * 10 / 60, about 0.33, at 60 frames a second.
  EXPECT_NEAR(alpha(), 2 * 10.0f / fps(), 1e-4f) << "both loops step the transparency";
  fade().stopAnimation();
  EXPECT_LT(alpha(), 1);
  frames(1);
  EXPECT_EQ(alpha(), 1);
  // The alpha is moved off 1 by hand, so that any loop still running would show by changing it.
  setAlpha(0.25f);
  frames(30);
  EXPECT_EQ(alpha(), 0.25f) << "no loop runs any more";
}

TEST_F(FadeAnimationTest, AutoStartPulsesFromTheFirstStart) {
  build(true);
  setAlpha(0);
  frames(30);
  EXPECT_GT(alpha(), 0);
}

// The missing group is logged without an error or an exception, and frames can go on running
// afterwards.
TEST_F(FadeAnimationTest, APanelWithoutAGroupIsReportedAndLeftAlone) {
  testing_support::LogCapture log;
  play([](engine::Node& canvas) { panel(canvas, "bare").addComponent<FadeAnimation>(); });
  component<FadeAnimation>("Canvas/bare").fadeInAndOut();
  frames(5);
  EXPECT_TRUE(log.contains("has no CanvasGroup"));
  EXPECT_EQ(log.count(engine::LogType::Exception), 0);
  EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace anim_test
