/*
 * Checks two limits on driven frames: a time limit cuts a long gesture short, and of several scene
 * loads asked for in one frame the first wins. Small components count updates or ask for loads
 * from inside a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/core/LogCapture.h"
#include "support/core/SceneFixture.h"

using namespace engine;
using testing_support::driveScene;
using testing_support::LogCapture;

namespace {

class FrameCounter : public ComponentOf<FrameCounter> {
 public:
  int frames = 0;
  void update() override { ++frames; }
};

// Scene loads asked for in one frame, in order.
class Loader : public ComponentOf<Loader> {
 public:
  std::vector<std::string> names;
  void update() override {
    // The list is emptied before the loop, so the requests are made in one frame and not repeated
    // in the next.
    for (const std::string& name : std::exchange(names, {})) SceneManager::loadScene(name);
  }
};

TEST(FrameDriverTest, ADragLongerThanTheTimeLimitEndsWithIt) {
  FrameCounter* counter = nullptr;
  auto driver = driveScene(
      [&](Scene& scene) { counter = &scene.createRoot("counter").addComponent<FrameCounter>(); });
  driver->setTimeLimit(1.0);
  // A day of dragging: it would be five million frames, each holding on to its move.
  driver->drag({{0, 0}, {500, 500}, {10, 900}}, 86400);
  // One second at 60 frames a second. The later tap adds none, because the time is already up.
  EXPECT_EQ(counter->frames, 60);
  EXPECT_TRUE(driver->timeUp());
  driver->tap(Vec2{5, 5});
  EXPECT_EQ(counter->frames, 60);
}

TEST(FrameDriverTest, TheFirstSceneLoadAskedForInAFrameStands) {
  for (const char* name : {"FirstAsked", "AskedLater"})
    SceneManager::registerScene(name, [](Scene& scene) { scene.createRoot("root"); });
  Loader* loader = nullptr;
  auto driver = driveScene(
      [&](Scene& scene) { loader = &scene.createRoot("loader").addComponent<Loader>(); });
  driver->step();
  LogCapture log;
  // Asking again for the scene already chosen is silent; only the different name draws a warning,
  // hence one log line for three requests.
  loader->names = {"FirstAsked", "FirstAsked", "AskedLater"};
  driver->step();
  EXPECT_EQ(SceneManager::activeSceneName(), "FirstAsked");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].type, LogType::Warning);
  EXPECT_EQ(log.lines[0].message,
            "Scene \"AskedLater\" is not loaded: \"FirstAsked\" was asked for first in this frame");
  // The next frame is free to load another.
  SceneManager::loadScene("AskedLater");
  driver->step();
  EXPECT_EQ(SceneManager::activeSceneName(), "AskedLater");
}

}  // namespace
