// Two players alive in one process, as the tests make them, never see each
// other's time, tweens or objects.
#include <gtest/gtest.h>

#include "engine/core/FrameDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tween/Tweens.h"

using namespace engine;

namespace {

// Records what it sees of its world on start and each update.
class Witness : public ComponentOf<Witness> {
 public:
  Runtime* seen = nullptr;
  double timeSeen = 0;
  Witness* foundSelf = nullptr;
  void start() override {
    tween::scale(rect(), {3, 3, 3}, 1.0f);
    observe();
  }
  void update() override { observe(); }

 private:
  void observe() {
    seen = Runtime::current();
    timeSeen = seen->time();
    foundSelf = findObjectOfType<Witness>();
  }
};

void registerWitnessScene() {
  SceneManager::registerScene(
      "WitnessScene", [](Scene& scene) { scene.createRoot("witness").addComponent<Witness>(); });
}

Witness& witnessOf(FrameDriver& player) { return *player.find("witness")->getComponent<Witness>(); }

TEST(TwoPlayersTest, EachFrameAndLoadSeesItsOwnWorldWhicheverIsDestroyedFirst) {
  registerWitnessScene();
  for (bool firstDiesFirst : {true, false}) {
    SCOPED_TRACE(firstDiesFirst ? "first destroyed first" : "second destroyed first");
    auto first = std::make_unique<FrameDriver>();
    auto second = std::make_unique<FrameDriver>();
    // Loaded in the first while the second is the newest.
    ASSERT_TRUE(first->loadScene("WitnessScene"));
    ASSERT_TRUE(second->loadScene("WitnessScene"));
    first->stepFrames(30);
    second->stepFrames(3);
    first->step();

    Witness& a = witnessOf(*first);
    Witness& b = witnessOf(*second);
    EXPECT_EQ(a.seen, &first->runtime());
    EXPECT_EQ(a.foundSelf, &a);
    EXPECT_NEAR(a.timeSeen, 31.0 / 60, 1e-9);
    EXPECT_EQ(b.seen, &second->runtime());
    EXPECT_EQ(b.foundSelf, &b);
    EXPECT_NEAR(b.timeSeen, 3.0 / 60, 1e-9);
    // Each scale tween moved only with its own player's frames.
    EXPECT_GT(a.rect().localScale.x, b.rect().localScale.x);

    if (firstDiesFirst) {
      first.reset();
      EXPECT_EQ(Runtime::current(), &second->runtime());
      second->step();
      EXPECT_EQ(witnessOf(*second).seen, &second->runtime());
      second.reset();
    } else {
      second.reset();
      EXPECT_EQ(Runtime::current(), &first->runtime());
      first->step();
      EXPECT_EQ(witnessOf(*first).seen, &first->runtime());
      first.reset();
    }
    EXPECT_EQ(Runtime::current(), nullptr);
  }
}

// Test code (or any code between frames) that starts a tween or a routine on
// the older of two players: both run on that player's clock, not the newest's.
TEST(TwoPlayersTest, ATweenOrRoutineStartedBetweenFramesRunsOnItsOwnPlayersClock) {
  registerWitnessScene();
  FrameDriver older;
  ASSERT_TRUE(older.loadScene("WitnessScene"));
  older.stepFrames(300);  // five seconds ahead of the newer one
  FrameDriver newer;
  ASSERT_TRUE(newer.loadScene("WitnessScene"));
  Witness& witness = witnessOf(older);

  tween::kill(witness.rect());
  witness.rect().localScale = {1, 1, 1};
  tween::scale(witness.rect(), {2, 2, 2}, 0.5f);
  bool resumed = false;
  witness.startRoutine([](bool& done) -> Routine {
    co_await waitSeconds(1);
    done = true;
  }(resumed));

  newer.stepFrames(60);
  EXPECT_FLOAT_EQ(witness.rect().localScale.x, 1);
  EXPECT_FALSE(resumed);
  older.stepFrames(30);
  EXPECT_FLOAT_EQ(witness.rect().localScale.x, 2);
  EXPECT_FALSE(resumed);
  older.stepFrames(31);
  EXPECT_TRUE(resumed);
}

}  // namespace
