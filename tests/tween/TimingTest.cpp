/*
 * Pins down the frames in which a tween reads its start value, first moves and completes. A tween
 * started between frames moves in the very next one, while one started in an update waits a frame;
 * one started in a completion follows on with no time lost. The fixture's fixed 60 fps lets the
 * tests compare frame numbers exactly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Time.h"

namespace {

// Starts a tween of its rect's x from its update in one given frame.
class StartsInUpdate : public engine::ComponentOf<StartsInUpdate> {
 public:
  uint64_t inFrame = 0;
  uint64_t completedIn = 0;
  void update() override {
    // Without this, every update would start another tween.
    if (engine::Time::frameCount() != inFrame) return;
    // 1/6 s is 10 frames, so x moves 6 a frame.
    tween::anchoredPosition(rect(), {60, 0}, 1.0f / 6)
        .setEase(tween::Ease::Linear)
        .onComplete([this] { completedIn = engine::Time::frameCount(); });
  }
};

TEST_F(TweenTest, ChainOfThreeCompletionsOnOneTargetEndsAtOnePointFiveSeconds) {
  std::vector<uint64_t> completedIn;
  a->localScale = {0, 0, 0};
  tween::scale(*a, {1, 1, 1}, 0.5f).onComplete([&] {
    completedIn.push_back(engine::Time::frameCount());
    tween::scale(*a, {0, 0, 0}, 0.5f).setEase(tween::Ease::Linear).onComplete([&] {
      completedIn.push_back(engine::Time::frameCount());
      tween::scale(*a, {2, 2, 2}, 0.5f).onComplete([&] {
        completedIn.push_back(engine::Time::frameCount());
        EXPECT_NEAR(engine::Time::time(), 1.5, 1.0 / 60);
      });
    });
  });

  player->step();
  EXPECT_GT(a->localScale.x, 0) << "the first advance already moves by its frame's time";
  // Frame 45, which is 15 frames into the second tween's 30.
  player->stepFrames(44);
  // Halfway through the second tween, which started from the first one's end.
  EXPECT_NEAR(a->localScale.x, 0.5f, 1e-4f);
  // Frame 105, past the third tween's end in frame 90.
  player->stepFrames(60);
  EXPECT_EQ(completedIn, (std::vector<uint64_t>{30, 60, 90}));
  EXPECT_EQ(a->localScale, (engine::Vec3{2, 2, 2}));
  EXPECT_EQ(tween::activeCount(), 0);
}

TEST_F(TweenTest, TweenStartedInAnUpdateFirstMovesInTheNextFrame) {
  auto& starter = a->node().addComponent<StartsInUpdate>();
  // Started in frame 5, it advances in frames 6 to 15 and completes in the last of them.
  starter.inFrame = 5;
  player->stepFrames(5);
  EXPECT_EQ(a->anchoredPosition.x, 0);
  player->step();
  EXPECT_NEAR(a->anchoredPosition.x, 6, 1e-3f);
  player->stepFrames(10);
  EXPECT_EQ(starter.completedIn, 15u);
}

TEST_F(TweenTest, StartValueIsReadOnTheFirstAdvanceNotAtCreation) {
  tween::anchoredPosition(*a, {100, 0}, 1).setEase(tween::Ease::Linear);
  a->anchoredPosition = {50, 0};
  // Half of the way from 50 to 100 is 75; a start read at creation would have given 50.
  player->stepFrames(30);
  EXPECT_NEAR(a->anchoredPosition.x, 75, 1e-3f);
}

}  // namespace
