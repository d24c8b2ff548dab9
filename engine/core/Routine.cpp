/*
 * Turns what a routine awaits into a WaitCondition: the wait functions fill one in, and suspension
 * moves it into the routine's promise, stamped with the current runtime's clock and frame number.
 */
#include "engine/core/Routine.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle handle) {
  WaitCondition& wait = handle.promise().wait;
  wait = std::move(condition);
  Runtime* runtime = Runtime::current();
  const double now = runtime ? runtime->time() : 0.0;
  const uint64_t frame = runtime ? runtime->frameCount() : 0;
  // Until here resumeAt holds a duration: waitSeconds(3) awaited at time 10 becomes 13. The wait
  // counts from the co_await, not from the call.
  if (wait.kind == WaitCondition::Kind::Seconds) wait.resumeAt += now;
  wait.afterFrame = frame;
}
}  // namespace detail

detail::WaitAwaiter waitSeconds(double seconds) {
  WaitCondition condition;
  condition.kind = WaitCondition::Kind::Seconds;
  condition.resumeAt = seconds;
  return {std::move(condition)};
}

detail::WaitAwaiter waitFrame() {
  WaitCondition condition;
  condition.kind = WaitCondition::Kind::Frame;
  return {std::move(condition)};
}

detail::WaitAwaiter waitUntil(std::function<bool()> predicate) {
  WaitCondition condition;
  condition.kind = WaitCondition::Kind::Until;
  condition.until = std::move(predicate);
  return {std::move(condition)};
}

}  // namespace engine
