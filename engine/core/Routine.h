#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for.
struct WaitCondition {
  enum class Kind { Nothing, Seconds, Frame, Until };
  Kind kind = Kind::Nothing;
  double resumeAt = 0;      // Seconds: the engine time to reach
  uint64_t afterFrame = 0;  // Frame: resume in a later frame than this one
  std::function<bool()> until;
};

// The return type of a routine (a C++20 coroutine started on a component):
//   engine::Routine Intro::loadLater() { co_await engine::waitSeconds(3); ... }
class Routine {
 public:
  struct promise_type {
    WaitCondition wait;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    // Suspended at first, so the engine can refuse to start it.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Identifies a started routine, so that it can be stopped.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
  WaitCondition condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle);
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes on the first frame whose engine time is at least `seconds` later.
detail::WaitAwaiter waitSeconds(double seconds);
// Resumes in the next frame.
detail::WaitAwaiter waitFrame();
// Resumes on the first frame (from the next one on) where the predicate holds.
detail::WaitAwaiter waitUntil(std::function<bool()> predicate);

}  // namespace engine
