/*
 * Keeps delayed tasks in a map sorted by due time and runs each with the mutex released, so that a
 * task may post more. With HIJAIYAH_ADS_THREAD on, work() takes them on its own thread, and
 * advance() either waits for it or just wakes it; otherwise advance() runs them itself. The mutex
 * guards the clock, the queue and the running count in both builds.
 */
#include "adsdk/NetworkThread.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace adsdk {

namespace {
void logTaskFailure(const std::string& what) { engine::Log::exception(what, "adsdk network task"); }
}  // namespace

#if HIJAIYAH_ADS_THREAD

// thread_ is the last member declared, so the mutex, queue and condition variables exist before
// work() uses them.
NetworkThread::NetworkThread() : thread_([this] { work(); }) {}

NetworkThread::~NetworkThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    tasks_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void NetworkThread::post(double delay, Task task) {
  {
    std::lock_guard lock(mutex_);
    // The order number keeps keys unique and tasks due together in order of posting: at clock 2,
    // delays of 1.5 and -1 fall due at 3.5 and 2.
    tasks_.emplace(Key{now_ + (delay > 0 ? delay : 0), nextOrder_++}, std::move(task));
  }
  wake_.notify_all();
}

void NetworkThread::advance(double seconds) {
  std::unique_lock lock(mutex_);
  if (seconds > 0) now_ += seconds;
  if (!hasDueLocked() && running_ == 0) return;
  // A task that calls advance() must not wait here: running_ counts that task, so the wait would
  // never end.
  if (pacing_ == Pacing::Free || onNetworkThread()) {
    lock.unlock();
    wake_.notify_all();
    return;
  }
  stepOpen_ = true;
  wake_.notify_all();
  // Tasks that a running task posts for a time already reached are waited for too.
  idle_.wait(lock, [this] { return stopping_ || (!hasDueLocked() && running_ == 0); });
  stepOpen_ = false;
}

void NetworkThread::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] {
      // In lockstep a due task stays queued until advance() opens the step, even if post() wakes
      // the thread.
      return stopping_ || (hasDueLocked() && (stepOpen_ || pacing_ == Pacing::Free));
    });
    if (stopping_) return;
    Task task = popDueLocked();
    ++running_;
    lock.unlock();
    runTask(task);
    task = nullptr;  // whatever the task holds goes before the main thread is let go
    lock.lock();
    --running_;
    if (!hasDueLocked() && running_ == 0) idle_.notify_all();
  }
}

bool NetworkThread::onNetworkThread() const {
  return std::this_thread::get_id() == thread_.get_id();
}

#else  // the frame loop runs the tasks

NetworkThread::NetworkThread() = default;
NetworkThread::~NetworkThread() = default;

void NetworkThread::post(double delay, Task task) {
  std::lock_guard lock(mutex_);
  tasks_.emplace(Key{now_ + (delay > 0 ? delay : 0), nextOrder_++}, std::move(task));
}

void NetworkThread::advance(double seconds) {
  std::unique_lock lock(mutex_);
  if (seconds > 0) now_ += seconds;
  if (running_ > 0) return;  // a task that advances the clock itself
  while (hasDueLocked()) {
    Task task = popDueLocked();
    ++running_;
    lock.unlock();
    runTask(task);
    task = nullptr;
    lock.lock();
    --running_;
  }
}

bool NetworkThread::onNetworkThread() const {
  std::lock_guard lock(mutex_);
  return running_ > 0;
}

#endif

void NetworkThread::clear() {
  std::lock_guard lock(mutex_);
  tasks_.clear();
}

void NetworkThread::setPacing(Pacing pacing) {
  {
    std::lock_guard lock(mutex_);
    pacing_ = pacing;
  }
#if HIJAIYAH_ADS_THREAD
  wake_.notify_all();
#endif
}

NetworkThread::Pacing NetworkThread::pacing() const {
  std::lock_guard lock(mutex_);
  return pacing_;
}

double NetworkThread::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

size_t NetworkThread::pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size() + static_cast<size_t>(running_);
}

bool NetworkThread::hasDueLocked() const {
  return !tasks_.empty() && tasks_.begin()->first.first <= now_;
}

NetworkThread::Task NetworkThread::popDueLocked() {
  auto first = tasks_.begin();
  Task task = std::move(first->second);
  tasks_.erase(first);
  return task;
}

// An exception leaving the thread's function would end the process; in the frame loop it would
// leave running_ raised, and later advance() calls would run nothing.
void NetworkThread::runTask(Task& task) {
  try {
    task();
  } catch (const std::exception& e) {
    logTaskFailure(e.what());
  } catch (...) {
    logTaskFailure("an exception that is not a std::exception");
  }
}

}  // namespace adsdk
