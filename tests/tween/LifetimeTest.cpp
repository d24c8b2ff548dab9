/*
 * Tests that a tween never outlives its target and that a handle may outlive both its tween and
 * its player. Targets are lost by destroying a node, a group or the canvas above, by freeing a
 * loose node and by loading a scene. A handle must report its tween inactive at once, before
 * another frame is stepped, while tweens of surviving targets run to their end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TweenFixture.h"
#include "engine/core/SceneManager.h"

namespace {

// The ways a tween's target can go while the tween runs.
struct TargetLoss {
  const char* what;
  std::function<void(engine::RectTransform& a, engine::CanvasGroup& group)> lose;
  // True where the loss also removes the second panel, whose tween must then not complete either.
  bool takesTheOtherPanel;
};

TEST_F(TweenTest, TweensStopTheMomentTheirTargetGoesAndTheOthersRunOn) {
  const TargetLoss losses[] = {
      {"its node destroyed", [](auto& a, auto&) { engine::destroy(a.node()); }, false},
      {"its node destroyed at once", [](auto& a, auto&) { engine::destroyImmediate(a.node()); },
       false},
      {"its group destroyed", [](auto&, auto& group) { engine::destroy(group); }, false},
      {"its group destroyed at once", [](auto&, auto& group) { engine::destroyImmediate(group); },
       false},
      {"the canvas above destroyed", [](auto& a, auto&) { engine::destroy(*a.node().parent()); },
       true},
  };
  for (const TargetLoss& loss : losses) {
    SCOPED_TRACE(loss.what);
    // A loss destroys objects the fixture made, so the panels and the player are set up afresh for
    // the next one.
    SetUp();
    bool lostCompleted = false, otherCompleted = false;
    tween::Tween lost = tween::alpha(*group, 0, 0.5f).onComplete([&] { lostCompleted = true; });
    tween::scale(*b, {2, 2, 2}, 0.5f).onComplete([&] { otherCompleted = true; });
    player->stepFrames(5);
    loss.lose(*a, *group);
    EXPECT_FALSE(lost.isActive()) << "inactive at once, not at the next tween step";
    player->stepFrames(40);
    EXPECT_FALSE(lostCompleted);
    // The 45 frames in all exceed the 30 the tween needs, so it has completed unless its own panel
    // was lost too.
    EXPECT_EQ(otherCompleted, !loss.takesTheOtherPanel);
    EXPECT_EQ(tween::activeCount(), 0);
  }
}

TEST_F(TweenTest, TweenOfANodeOutsideTheSceneStopsWhenTheNodeIsFreed) {
  // The node is owned by this pointer and belongs to no scene, so no scene can tell the tween that
  // it is gone; resetting the pointer frees it directly.
  std::unique_ptr<engine::Node> loose = engine::Node::create("loose");
  tween::Tween handle = tween::scale(loose->rect(), {2, 2, 2}, 1);
  player->stepFrames(3);
  EXPECT_GT(loose->rect().localScale.x, 1);
  loose.reset();
  EXPECT_FALSE(handle.isActive());
  player->stepFrames(3);  // nothing writes to the freed rect (the sanitizer build checks)
  EXPECT_EQ(tween::activeCount(), 0);
}

TEST_F(TweenTest, HandleOfAnEndedTweenNeverReachesTheTweenThatTakesItsPlace) {
  tween::Tween first = tween::scale(*a, {2, 2, 2}, 0.1f);
  // The tween of 0.1 seconds ends after 6 frames, so its place is free before the second is
  // created.
  player->stepFrames(10);
  ASSERT_FALSE(first.isActive());
  bool secondCompleted = false;
  tween::Tween second = tween::scale(*b, {3, 3, 3}, 0.2f);
  // These calls go through the ended handle and must do nothing. If they reached the second tween,
  // it would get this failing completion or be killed before it arrives at 3.
  first.setEase(tween::Ease::OutElastic).onComplete([] {
    FAIL() << "an ended tween's completion";
  });
  first.kill();
  second.onComplete([&] { secondCompleted = true; });
  EXPECT_TRUE(second.isActive());
  player->stepFrames(15);
  EXPECT_TRUE(secondCompleted);
  EXPECT_EQ(b->localScale, (engine::Vec3{3, 3, 3}));
}

TEST_F(TweenTest, HandlesOutliveTheirPlayer) {
  tween::Tween handle = tween::scale(*a, {2, 2, 2}, 1).onComplete([] {});
  player->stepFrames(2);
  player.reset();
  EXPECT_FALSE(handle.isActive());
  // With the player gone, changing or killing the tween through its handle must still be harmless,
  // since code may keep a handle longer than the player.
  handle.setEase(tween::Ease::Linear).onComplete([] {});
  handle.kill();
}

TEST_F(TweenTest, LoadingASceneStopsItsTweensButNotThoseOfKeptNodes) {
  engine::Node& kept = player->runtime().scene()->createRoot("kept");
  // Marks the node to survive the scene change below; its tween must go on with it and not start
  // again or stop.
  engine::dontDestroyOnLoad(kept);
  bool keptCompleted = false;
  tween::scale(kept.rect(), {2, 2, 2}, 0.5f).onComplete([&] { keptCompleted = true; });
  tween::Tween lost = tween::scale(*a, {2, 2, 2}, 0.5f);
  engine::SceneManager::registerScene("TweenLifetimeNext",
                                      [](engine::Scene& scene) { scene.createRoot("next"); });
  player->stepFrames(2);
  player->loadScene("TweenLifetimeNext");
  // The old scene's tween is inactive as soon as the load call returns, with no frame in between.
  EXPECT_FALSE(lost.isActive());
  player->stepFrames(40);
  EXPECT_TRUE(keptCompleted);
  EXPECT_EQ(kept.rect().localScale, (engine::Vec3{2, 2, 2}));
}

}  // namespace
