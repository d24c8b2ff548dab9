/*
 * Checks SwingAnimation frame by frame, as a panel's position, scale or rotation moves to and fro
 * about a centre. The fixture puts a facade and a slide on the panel beside the swing and can
 * record a value after each step, so tests can judge the whole motion: its ends, its speed and the
 * frames in which it stands still. Other tests cover what interrupts the swing, such as a slide, a
 * stop or a deactivation, and where it goes on from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "PanelRig.h"
#include "app/anim/SwingAnimation.h"

namespace anim_test {
namespace {

using Lumovara::CanvasAnimation;
using Lumovara::SlideAnimation;
using Lumovara::SwingAnimation;

class SwingAnimationTest : public PanelRig {
 protected:
  // A panel with a facade and a slide, and a swing of DIRECTION that is set up
  // by SETUP before the scene wakes.
  void build(SwingDirection direction, std::function<void(engine::Node&)> setup = {}) {
    play([=](engine::Node& canvas) {
      engine::Node& p = animated<SlideAnimation>(canvas, "panel").node();
      if (setup) setup(p);
      // Set while the scene is still being built, so the swing already has its direction when it
      // wakes.
      p.addComponent<SwingAnimation>().direction = direction;
    });
  }
  engine::Node& p() const { return node("Canvas/panel"); }
  SwingAnimation& swing() const { return component<SwingAnimation>("Canvas/panel"); }

  // One value read after each of N frames.
  std::vector<float> track(int n, const std::function<float()>& read) {
    std::vector<float> values;
    for (int i = 0; i < n; ++i) {
      player->step();
      values.push_back(read());
    }
    return values;
  }
  // The frames in which nothing moved.
  static std::vector<size_t> stills(const std::vector<float>& values, float first) {
    std::vector<size_t> found;
    float before = first;
    for (size_t i = 0; i < values.size(); ++i) {
      // Compared exactly, so even the smallest step counts as movement. The first frame is
      // compared with the value read before it.
      if (values[i] == before) found.push_back(i);
      before = values[i];
    }
    return found;
  }
};

TEST_F(SwingAnimationTest, SwingsBetweenItsEndsAtConstantSpeedTurningWithAOneFramePause) {
  struct Case {
    const char* name;
    SwingDirection direction;
    std::function<void(engine::Node&)> setup;
    std::function<float(const engine::Node&)> read;
    float low, high, perSecond;
  };
  const Case cases[] = {
      {"horizontal",
       SwingDirection::HORIZONTAL,
       {},
       [](const engine::Node& n) { return n.rect().anchoredPosition.x; },
       -10,
       10,
       100},
      {"vertical, off centre", SwingDirection::VERTICAL,
       [](engine::Node& n) {
         n.rect().anchoredPosition = {5, 40};
       },
       [](const engine::Node& n) { return n.rect().anchoredPosition.y; }, 30, 50, 100},
      // One scale unit a second along the diagonal: x and y move together.
      {"to the screen",
       SwingDirection::TO_SCREEN,
       {},
       [](const engine::Node& n) { return n.rect().localScale.x; },
       0.9f,
       1.1f,
       1 / std::sqrt(2.0f)},
      {"rotation", SwingDirection::ROTATION,
       [](engine::Node& n) {
         n.rect().localEulerAngles = {0, 0, 20};
       },
       [](const engine::Node& n) { return n.rect().worldEulerAngles().z; }, 10, 30, 1000 * 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.direction, c.setup);
    const float start = c.read(p());
    // At 60 fps a speed of 100 gives steps of about 1.67. A span of 20 then takes 12 frames and
    // the first run to the low end 6, so with one still frame per turn the third turn is over
    // after about 33 of the 38 frames tracked.
    const float step = c.perSecond / fps();
    const float span = c.high - c.low;
    // From the centre to the low end, then two full swings, and a little more.
    const int frameCount = static_cast<int>(2.5f * span / step) + 8;
    const std::vector<float> values = track(frameCount, [&] { return c.read(p()); });
    EXPECT_NEAR(*std::min_element(values.begin(), values.end()), c.low, 1e-4f);
    EXPECT_NEAR(*std::max_element(values.begin(), values.end()), c.high, 1e-4f);
    EXPECT_LT(values.front(), start) << "heading for the low end first";
    float before = start;
    for (float v : values) {
      // An upper bound, since the step that reaches an end may be shorter; the factor leaves room
      // for float rounding.
      EXPECT_LE(std::fabs(v - before), step * 1.001f);
      before = v;
    }
    // It holds still for one frame at each end, and only there.
    const std::vector<size_t> still = stills(values, start);
    EXPECT_GE(still.size(), 3u);
    for (size_t i = 0; i < still.size(); ++i) {
      const float v = values[still[i]];
      EXPECT_TRUE(std::fabs(v - c.low) < 1e-4f || std::fabs(v - c.high) < 1e-4f) << v;
      if (i > 0) {
        // Neighbouring indices would mean a pause of two frames or more.
        EXPECT_GT(still[i] - still[i - 1], 1u) << "one frame per turn";
      }
    }
    if (c.direction == SwingDirection::TO_SCREEN) {
      EXPECT_EQ(p().rect().localScale.z, 0);
    }
  }
}

TEST_F(SwingAnimationTest, ARotationAboutZeroRocksBothWaysTheShortWayRound) {
  build(SwingDirection::ROTATION);
  // A world angle may read 350 for a turn of -10. The remainder by 360 brings it into -180 to 180,
  // so both ends can be compared about zero.
  const std::vector<float> z =
      track(3 * fps(), [&] { return std::remainder(p().rect().worldEulerAngles().z, 360.0f); });
  EXPECT_NEAR(*std::min_element(z.begin(), z.end()), -10, 1e-3f);
  EXPECT_NEAR(*std::max_element(z.begin(), z.end()), 10, 1e-3f);
}

TEST_F(SwingAnimationTest, HoldsWhileTheFacadePlaysAndGoesOnFromThere) {
  build(SwingDirection::HORIZONTAL);
  auto& facade = component<CanvasAnimation>("Canvas/panel");
  frames(5);
  facade.slideIn(Posisi::KANAN, false);
  const std::vector<float> x = track(fps(), [&] { return p().rect().anchoredPosition.x; });
  // Reverse iterators turn the ascending check into a descending one: x falls from the right
  // towards 0 and never rises, as it could if the swing were still pulling at it.
  EXPECT_TRUE(std::is_sorted(x.rbegin(), x.rend())) << "the slide alone moves the panel";
  EXPECT_EQ(x.back(), 0) << "the slide ends at rest";
  frames(1);
  EXPECT_NEAR(p().rect().anchoredPosition.x, -100.0f / fps(), 1e-4f)
      << "then the swing heads for its low end again";
}

TEST_F(SwingAnimationTest, StopSnapsToTheCentreOnTheNextStepAndEndsTheLoop) {
  build(SwingDirection::HORIZONTAL);
  frames(10);
  EXPECT_NE(p().rect().anchoredPosition.x, 0);
  swing().stopAnimation();
  frames(1);
  EXPECT_EQ(p().rect().anchoredPosition.x, 0);
  // Put off the centre by hand, so that a loop still alive would give itself away by moving the
  // panel or snapping it back.
  p().rect().anchoredPosition = {3, 0};
  frames(30);
  EXPECT_EQ(p().rect().anchoredPosition.x, 3) << "no loop runs any more";
}

TEST_F(SwingAnimationTest, DisablingSnapsToTheCentresAndEnablingStartsAfterTheDelay) {
  build(SwingDirection::HORIZONTAL, [](engine::Node& n) { n.rect().localScale = {2, 2, 1}; });
  swing().delaySecond = 0.5f;
  frames(framesIn(0.5) + 10);
  // A scale the swing didn't set: disabling has to bring back the 2, 2 the panel woke with, though
  // this swing moves the position alone.
  p().rect().localScale = {3, 3, 1};
  p().setActive(false);
  EXPECT_EQ(p().rect().anchoredPosition, (engine::Vec2{0, 0}));
  EXPECT_EQ(p().rect().localScale, (engine::Vec3{2, 2, 0}));

  p().setActive(true);
  // The delay counts anew from enabling: 29 frames of waiting at 60 fps, then the first move on
  // the 30th.
  frames(framesIn(0.5) - 1);
  EXPECT_EQ(p().rect().anchoredPosition.x, 0) << "waiting out the delay";
  frames(1);
  EXPECT_LT(p().rect().anchoredPosition.x, 0);
}

TEST_F(SwingAnimationTest, TheSettersMoveTheCentres) {
  build(SwingDirection::NONE);
  swing().setDefaultPosition({100, 0});
  swing().startSwing(SwingDirection::HORIZONTAL);
  // Long enough even from the old centre at 0: the 90 units to the new low end take 54 frames at
  // 100 a second.
  frames(2 * fps());
  EXPECT_NEAR(p().rect().anchoredPosition.x, 100, 10.01f);
  EXPECT_GT(p().rect().anchoredPosition.x, 89.99f);
}

}  // namespace
}  // namespace anim_test
