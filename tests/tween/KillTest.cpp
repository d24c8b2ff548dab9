/*
 * Tests how tweens end early: killed by target, by node or all together, dropped with a destroyed
 * target, or stopped by an exception. The player advances frame by frame, 30 frames to half a
 * second, and the tests run past the planned end so that a completion wrongly kept would show.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TweenFixture.h"
#include "support/core/LogCapture.h"

using testing_support::LogCapture;

namespace {

TEST_F(TweenTest, KillingATargetStopsItsTweensWhereTheyAreWithoutCompleting) {
  int completions = 0;
  tween::scale(*a, {2, 2, 2}, 0.5f).onComplete([&] { ++completions; });
  tween::anchoredPosition(*a, {100, 0}, 0.5f).onComplete([&] { ++completions; });
  bool otherCompleted = false;
  tween::scale(*b, {2, 2, 2}, 0.5f).onComplete([&] { otherCompleted = true; });
  player->stepFrames(10);

  // The count covers both tweens of this target, whatever property they drive, and not the one on
  // the other panel.
  EXPECT_EQ(tween::kill(*a), 2);
  const engine::Vec3 frozen = a->localScale;
  player->stepFrames(30);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(a->localScale, frozen);
  EXPECT_TRUE(otherCompleted);
  EXPECT_EQ(tween::activeCount(), 0);
}

TEST_F(TweenTest, KillNodeCoversItsRectAndGroupAndKillAllCoversEverything) {
  int completions = 0;
  auto count = [&] { ++completions; };
  tween::scale(*a, {2, 2, 2}, 0.5f).onComplete(count);
  tween::alpha(*group, 0, 0.5f).onComplete(count);
  tween::scale(*b, {2, 2, 2}, 0.5f).onComplete(count);
  tween::Tween last = tween::anchoredPosition(*b, {1, 1}, 0.5f).onComplete(count);
  player->step();

  // The node's count takes in the scale of its rect and the fade of its group, two different
  // targets; the two tweens of the other panel stay active.
  EXPECT_EQ(tween::killNode(a->node()), 2);
  EXPECT_EQ(tween::activeCount(), 2);
  EXPECT_TRUE(last.isActive());
  EXPECT_EQ(tween::killAll(), 2);
  EXPECT_FALSE(last.isActive());
  player->stepFrames(40);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, TweenOfADestroyedTargetIsDroppedSilently) {
  LogCapture log;
  bool completed = false;
  tween::Tween handle = tween::scale(*a, {2, 2, 2}, 0.5f).onComplete([&] { completed = true; });
  player->stepFrames(5);
  engine::destroy(a->node());
  // Checked before another frame is stepped: the handle must turn inactive with the destruction
  // itself.
  EXPECT_FALSE(handle.isActive());
  player->stepFrames(40);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tween::activeCount(), 0);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(TweenTest, CompletionMayKillEverythingAndStartAgain) {
  bool otherCompleted = false;
  tween::scale(*b, {2, 2, 2}, 1).onComplete([&] { otherCompleted = true; });
  tween::Tween restarted;
  tween::Tween first = tween::scale(*a, {2, 2, 2}, 0.25f);
  // The completion is attached in a separate statement because it uses first, which must already
  // hold its handle when the lambda runs.
  first.onComplete([&] {
    // This runs while the tweens are being stepped, so killing them all, killing the one just
    // ending and adding a new one must not upset that pass.
    tween::killAll();
    first.kill();
    restarted = tween::scale(*a, {0, 0, 0}, 0.25f);
  });
  player->stepFrames(15);
  EXPECT_TRUE(restarted.isActive());
  // Together with the 15 frames before, this passes the 60 frames the other tween needed, so its
  // silence shows that it was killed.
  player->stepFrames(60);
  EXPECT_EQ(a->localScale, (engine::Vec3{0, 0, 0}));
  EXPECT_FALSE(otherCompleted);
}

TEST_F(TweenTest, ThrowingCompletionOrSetterIsLoggedAndTheOthersGoOn) {
  LogCapture log;
  bool laterCompleted = false;
  tween::scale(*a, {2, 2, 2}, 0.5f).onComplete([] {
    throw std::runtime_error("completion failed");
  });
  tween::to<float>(
      *b, [] { return 0.0f; }, [](float) { throw std::runtime_error("setter failed"); }, 1, 0.5f);
  tween::scale(*b, {2, 2, 2}, 0.5f).onComplete([&] { laterCompleted = true; });
  player->stepFrames(30);

  EXPECT_TRUE(laterCompleted);
  // One entry is the completion's and one the setter's. A setter that throws ends its tween at the
  // first failure; otherwise the remaining frames would add more entries.
  EXPECT_EQ(log.count(engine::LogType::Exception), 2);
  EXPECT_TRUE(log.contains("completion failed"));
  EXPECT_TRUE(log.contains("setter failed"));
  EXPECT_EQ(tween::activeCount(), 0);
}

}  // namespace
