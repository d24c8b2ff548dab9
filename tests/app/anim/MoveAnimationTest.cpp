/*
 * Checks moves that are measured from a panel's resting position and the playing flag when such a
 * move is cut short. The fixture puts slide, bounce and flip components beside the move, because
 * their stops also end a move on the same panel. Positions are compared halfway and at the end of
 * a one-second move, and a counter shows whether the completion action ran.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PanelRig.h"
#include "app/anim/BounceAnimation.h"
#include "app/anim/FlipAnimation.h"
#include "app/anim/MoveAnimation.h"
#include "app/anim/SlideAnimation.h"

namespace anim_test {
namespace {

using Lumovara::MoveAnimation;

class MoveAnimationTest : public PanelRig {
 protected:
  void SetUp() override {
    play([](engine::Node& canvas) {
      engine::Node& p = panel(canvas, "panel");
      p.addComponent<MoveAnimation>().distance = {0, -200};
      p.addComponent<Lumovara::SlideAnimation>();
      p.addComponent<Lumovara::BounceAnimation>();
      p.addComponent<Lumovara::FlipAnimation>();
    });
  }
  engine::Node& p() const { return node("Canvas/panel"); }
  MoveAnimation& move() const { return component<MoveAnimation>("Canvas/panel"); }
  engine::Vec2 position() const { return p().rect().anchoredPosition; }
};

// The steps run in order, each starting where the last one ended, but their targets do not add up.
// The second ends at {50, 0} and not at {50, -200}, because the distance counts from the rest at
// {0, 0}.
TEST_F(MoveAnimationTest, MovesToTheRestingPositionPlusADistanceAndBack) {
  struct Step {
    const char* name;
    std::function<void(MoveAnimation&)> call;
    engine::Vec2 end;
  };
  const Step steps[] = {
      {"its own distance", [](MoveAnimation& m) { m.moveToDistanceSet(); }, {0, -200}},
      {"a distance given",
       [](MoveAnimation& m) {
         m.moveToDistanceSet({50, 0});
       },
       {50, 0}},
      {"back", [](MoveAnimation& m) { m.moveToDefaultPos(); }, {0, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const engine::Vec2 start = position();
    int runs = 0;
    move().OnCompleteEvent.set(p(), [&] { ++runs; });
    step.call(move());
    EXPECT_TRUE(move().isPlaying());
    frames(fps() / 2);
    // OutQuad covers 1 - 0.5 * 0.5 = 0.75 of the way at half time, so the first step stands at {0,
    // -150} here.
    expectNear(position(), eased(tween::Ease::OutQuad, start, step.end, 0.5f));
    frames(fps() / 2);
    expectNear(position(), step.end);
    EXPECT_FALSE(move().isPlaying());
    EXPECT_EQ(runs, 1);
  }
}

// The target is {100, 100} + {0, -200} = {100, -100}. The panel's own {-400, 300} is just where
// the move begins.
TEST_F(MoveAnimationTest, TheDistanceIsFromTheRestingPositionNotFromWhereThePanelIs) {
  move().setDefaultPosition({100, 100});
  p().rect().anchoredPosition = {-400, 300};
  move().moveToDistanceSet();
  frames(fps());
  expectNear(position(), {100, -100});
}

// The move has to notice that its motion was ended from outside. If its flag stayed set, anything
// waiting for this panel to become idle would keep waiting.
TEST_F(MoveAnimationTest, AMoveEndedByAnotherComponentsStopIsNoLongerPlaying) {
  struct Stop {
    const char* name;
    std::function<void(engine::Node&)> stop;
  };
  const Stop stops[] = {
      {"slide",
       [](engine::Node& n) { n.getComponent<Lumovara::SlideAnimation>()->stopAnimation(); }},
      {"bounce",
       [](engine::Node& n) { n.getComponent<Lumovara::BounceAnimation>()->stopAnimation(); }},
      {"flip", [](engine::Node& n) { n.getComponent<Lumovara::FlipAnimation>()->stopAnimation(); }},
  };
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.name);
    int runs = 0;
    move().OnCompleteEvent.set(p(), [&] { ++runs; });
    move().moveToDistanceSet();
    frames(10);
    stop.stop(p());
    EXPECT_FALSE(move().isPlaying());
    // The position is read after the stop, so the check does not depend on where that stop leaves
    // the panel.
    const engine::Vec2 afterStop = position();
    frames(fps());
    EXPECT_EQ(runs, 0) << "the move never completes";
    EXPECT_EQ(position(), afterStop) << "and moves no further";
    // The action did not run, so it is still set and refers to this iteration's counter. It has to
    // be cleared before that counter goes out of scope.
    move().OnCompleteEvent.clear();
  }
}

}  // namespace
}  // namespace anim_test
