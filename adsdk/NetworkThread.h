#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace adsdk {

// Where the simulated network does its work and raises its events: a thread of
// its own, or, in a build without threads (HIJAIYAH_ADS_THREAD off), the frame
// loop itself. Work is posted with a delay on the network's clock, which the
// frame loop advances by each frame's time, so a run on the fixed clock sees
// the same events in the same frames every time.
//
// Pacing decides how the two threads meet:
//   Lockstep  advance() returns once everything due by the new time has run on
//             the network's thread, so events land in the frame they are due.
//   Free      advance() only moves the clock; the thread catches up when it
//             can, as a real SDK's callbacks do (the data-race tests use it).
class NetworkThread {
 public:
  enum class Pacing { Lockstep, Free };
  using Task = std::function<void()>;

  NetworkThread();
  ~NetworkThread();
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;

  // Runs TASK on the network's thread once the clock has moved DELAY seconds on.
  void post(double delay, Task task);
  // Moves the clock on; called by the frame loop on the main thread.
  void advance(double seconds);
  // Drops every task that has not started.
  void clear();

  void setPacing(Pacing pacing);
  Pacing pacing() const;
  double now() const;
  // True on the thread that runs the tasks.
  bool onNetworkThread() const;
  // Tasks waiting, started or not.
  size_t pending() const;

 private:
  using Key = std::pair<double, uint64_t>;  // due time, then order of posting

  bool hasDueLocked() const;
  Task popDueLocked();
  void runTask(Task& task);
#if HIJAIYAH_ADS_THREAD
  void work();
#endif

  mutable std::mutex mutex_;
  std::map<Key, Task> tasks_;
  uint64_t nextOrder_ = 0;
  double now_ = 0;
  Pacing pacing_ = Pacing::Lockstep;
  int running_ = 0;  // tasks being run right now
#if HIJAIYAH_ADS_THREAD
  bool stepOpen_ = false;  // lockstep: the main thread waits in advance()
  bool stopping_ = false;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::thread thread_;
#endif
};

}  // namespace adsdk
