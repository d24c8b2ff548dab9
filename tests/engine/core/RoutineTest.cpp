/*
 * Pins down in which frame routines and timers run, and what ends them. A host component supplies
 * most of the routines and notes Time::frameCount() whenever one gets to run; the fixture steps
 * the scene at a fixed rate, so waits in seconds become exact frame numbers. Frame 0 is the time
 * before the first step. Routines and timers both belong to the component that started them, but
 * differ when its node is deactivated: a routine ends, a timer goes on later.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/FrameDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/core/LogCapture.h"
#include "support/core/SceneFixture.h"

using namespace engine;
using testing_support::driveScene;
using testing_support::LogCapture;

namespace {

// Runs whichever routine the test hands it and notes the frames it resumed in.
class Host : public ComponentOf<Host> {
 public:
  std::vector<uint64_t> frames;

  Routine waitThen(double seconds) {
    co_await waitSeconds(seconds);
    frames.push_back(Time::frameCount());
  }
  Routine everyFrame() {
    // Has no end of its own: it runs until it is stopped or its node is deactivated or destroyed.
    for (;;) {
      frames.push_back(Time::frameCount());
      co_await waitFrame();
    }
  }
  Routine destroySelfAfterAFrame() {
    co_await waitFrame();
    destroy(node());
    // destroy() returns to the routine, which still uses a member of its component here; the wait
    // below is where it ends.
    frames.push_back(Time::frameCount());
    co_await waitFrame();
    frames.push_back(999);
  }
  Routine throwAfterAFrame() {
    co_await waitFrame();
    throw std::runtime_error("routine failed");
  }
};

struct Fixture {
  std::unique_ptr<FrameDriver> player;
  Host* host = nullptr;
  explicit Fixture(int fps = 60) {
    PlayerOptions options;
    options.fps = fps;
    player = driveScene(
        [this](Scene& scene) { host = &scene.createRoot("host").addComponent<Host>(); }, options);
  }
};

TEST(RoutineTest, SecondsWaitResumesOnFirstFrameAtOrAfterTheTime) {
  for (int fps : {60, 100, 1000}) {
    SCOPED_TRACE(fps);
    Fixture f(fps);
    f.host->startRoutine(f.host->waitThen(0.01));
    f.player->stepFrames(20);
    // 0.01 s is 0.6, 1 and 10 frames at the three rates, which gives frames 1, 1 and 10. The 1e-9
    // keeps a product a hair above a whole number from being rounded up to the next frame.
    const uint64_t expected = static_cast<uint64_t>(std::ceil(0.01 * fps - 1e-9));
    EXPECT_EQ(f.host->frames, std::vector<uint64_t>{expected});
  }
}

TEST(RoutineTest, PartBeforeFirstWaitRunsInsideStartAndFrameWaitResumesNextFrame) {
  Fixture f;
  f.player->stepFrames(2);
  f.host->startRoutine(f.host->everyFrame());
  EXPECT_EQ(f.host->frames, std::vector<uint64_t>{2});
  f.player->stepFrames(2);
  EXPECT_EQ(f.host->frames, (std::vector<uint64_t>{2, 3, 4}));
}

TEST(RoutineTest, RoutinesStopWhenTheirNodeIsDeactivatedOrStopped) {
  Fixture f;
  f.host->startRoutine(f.host->everyFrame());
  f.player->step();
  f.host->node().setActive(false);
  f.player->stepFrames(3);
  f.host->node().setActive(true);
  f.player->step();
  // Frames 2 to 4 pass inactive, and frame 5, active again, adds nothing: the routine does not
  // come back. The 5 in the later check is from the new routine's first part, which runs inside
  // startRoutine(), before the stop.
  EXPECT_EQ(f.host->frames, (std::vector<uint64_t>{0, 1}));

  const RoutineHandle handle = f.host->startRoutine(f.host->everyFrame());
  f.host->stopRoutine(handle);
  f.player->stepFrames(2);
  EXPECT_EQ(f.host->frames, (std::vector<uint64_t>{0, 1, 5}));
  EXPECT_EQ(f.player->runtime().routines().count(), 0u);
}

TEST(RoutineTest, RoutineMayDestroyItsOwnNodeAndEndsThere) {
  Fixture f;
  // A reference instead of the fixture's raw pointer, which could not tell that the host is gone.
  Ref<Host> host(f.host);
  host->startRoutine(host->destroySelfAfterAFrame());
  f.player->stepFrames(3);
  EXPECT_FALSE(host);
  EXPECT_EQ(f.player->runtime().routines().count(), 0u);
}

TEST(RoutineTest, StartingOnAnInactiveNodeIsRefusedWithAnError) {
  LogCapture log;
  Fixture f;
  f.host->node().setActive(false);
  EXPECT_FALSE(f.host->startRoutine(f.host->everyFrame()));
  // everyFrame() notes a frame before its first wait, so an empty list shows that calling it ran
  // none of its body.
  EXPECT_TRUE(f.host->frames.empty());
  EXPECT_EQ(log.count(LogType::Error), 1);
  EXPECT_TRUE(log.contains("inactive"));
}

TEST(RoutineTest, ExceptionInARoutineIsLoggedAndEndsIt) {
  LogCapture log;
  Fixture f;
  f.host->startRoutine(f.host->throwAfterAFrame());
  f.player->stepFrames(3);
  ASSERT_EQ(log.count(LogType::Exception), 1);
  EXPECT_EQ(log.lines[0].message, "routine failed");
  EXPECT_EQ(log.lines[0].stackTrace, "Host.routine at host");
  EXPECT_EQ(f.player->runtime().routines().count(), 0u);
}

TEST(RoutineTest, WaitUntilChecksFromTheNextFrameOn) {
  Fixture f;
  bool ready = true;
  int resumed = 0;
  // The lambda needs a name because the coroutine reaches its captures through the lambda object,
  // which has to outlive it; a temporary would be gone by the first resume.
  auto routine = [&]() -> Routine {
    co_await waitUntil([&] { return ready; });
    ++resumed;
  };
  f.host->startRoutine(routine());
  EXPECT_EQ(resumed, 0);
  f.player->step();
  EXPECT_EQ(resumed, 1);
}

TEST(TimerTest, InvokeFiresOnceAfterItsDelayAndCanBeCancelled) {
  Fixture f;
  std::vector<uint64_t> fired;
  f.host->invoke("later", 0.1, [&] { fired.push_back(Time::frameCount()); });
  f.host->invoke("cancelled", 0.1, [&] { fired.push_back(0); });
  EXPECT_TRUE(f.host->isInvoking("cancelled"));
  f.host->cancelInvoke("cancelled");
  EXPECT_FALSE(f.host->isInvoking("cancelled"));
  f.player->stepFrames(10);
  // 0.1 s at 60 frames a second is 6 frames. The cancelled timer would have added a 0.
  EXPECT_EQ(fired, std::vector<uint64_t>{6});
}

TEST(TimerTest, RepeatingTimerFiresAtMostOncePerFrameAndStopsWithItsComponent) {
  Fixture f;
  int ticks = 0;
  // A frame of 1/60 s holds over a thousand of these intervals, yet gives one tick. The timer is
  // silent while the node is inactive and ticks again once it is active.
  f.host->invokeRepeating("tick", 0, 1.5e-5, [&] { ++ticks; });
  f.player->stepFrames(5);
  EXPECT_EQ(ticks, 5);
  f.host->node().setActive(false);
  f.player->stepFrames(2);
  EXPECT_EQ(ticks, 5);
  f.host->node().setActive(true);
  f.player->step();
  EXPECT_EQ(ticks, 6);
  destroy(f.host->node());
  f.player->stepFrames(2);
  EXPECT_EQ(ticks, 6);
}

}  // namespace
