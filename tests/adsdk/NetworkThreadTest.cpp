/*
 * Tests the task queue behind the simulated network. Tasks are posted with a delay in seconds and
 * run once advance has moved the clock that far. In the default lockstep pacing advance returns
 * after the due tasks have finished, so results can be checked straight away; in free pacing the
 * test has to wait for them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AdsFixture.h"
#include "adsdk/NetworkThread.h"

namespace ads_test {
namespace {

using Pacing = adsdk::NetworkThread::Pacing;

// What the tasks did, written on the network's thread and read after advance().
struct Trace {
  std::mutex mutex;
  std::vector<std::string> done;
  std::thread::id thread;
  void add(const std::string& what) {
    std::lock_guard lock(mutex);
    done.push_back(what);
    // Keeps the thread of the latest task, enough to tell the network's thread from the caller's.
    thread = std::this_thread::get_id();
  }
  std::vector<std::string> get() {
    std::lock_guard lock(mutex);
    return done;
  }
};

TEST(NetworkThreadTest, InLockstepEveryTaskDueHasRunWhenTheClockHasMoved) {
  adsdk::NetworkThread network;
  Trace trace;
  network.post(0.5, [&] { trace.add("late"); });
  network.post(0, [&] { trace.add("first"); });
  network.post(0, [&] {
    trace.add("second");
    // Work that a task leaves for now runs in the same step.
    network.post(0, [&] { trace.add("follow-up"); });
  });
  EXPECT_TRUE(trace.get().empty()) << "nothing runs before the clock moves";
  network.advance(0.25);
  EXPECT_EQ(trace.get(), (std::vector<std::string>{"first", "second", "follow-up"}));
  // The clock stands at 0.45, still short of the 0.5 that "late" waits for; the 0.05 after this
  // brings it there.
  network.advance(0.2);
  EXPECT_EQ(trace.get().size(), 3u);
  network.advance(0.05);
  EXPECT_EQ(trace.get().back(), "late");
  EXPECT_EQ(network.pending(), 0u);
#if HIJAIYAH_ADS_THREAD
  EXPECT_NE(trace.thread, std::this_thread::get_id()) << "the network has a thread of its own";
#else
  EXPECT_EQ(trace.thread, std::this_thread::get_id()) << "without threads the frame loop runs it";
#endif
}

TEST(NetworkThreadTest, ClearDropsWhatHasNotStartedAndAThrowingTaskIsLogged) {
  // The throwing task may run off the main thread, where the log's listeners hear nothing, so the
  // file is read instead.
  LogFile log;
  adsdk::NetworkThread network;
  Trace trace;
  network.post(1, [&] { trace.add("dropped"); });
  network.clear();
  network.post(0, [] { throw std::runtime_error("task broke"); });
  network.post(0, [&] { trace.add("after"); });
  // Goes past the 1 s of the cleared task, which would have run by now had it stayed queued.
  network.advance(2);
  EXPECT_EQ(trace.get(), (std::vector<std::string>{"after"}));
  EXPECT_EQ(log.count("exception: task broke"), 1);
}

#if HIJAIYAH_ADS_THREAD
TEST(NetworkThreadTest, FreePacingLetsTheThreadCatchUpOnItsOwn) {
  adsdk::NetworkThread network;
  network.setPacing(Pacing::Free);
  std::atomic<bool> ran{false};
  network.post(0.1, [&] { ran = true; });
  network.advance(0.1);
  // A deadline in real time turns a task that never runs into a failed check instead of a hang.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ran && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  EXPECT_TRUE(ran);
}
#endif

}  // namespace
}  // namespace ads_test
