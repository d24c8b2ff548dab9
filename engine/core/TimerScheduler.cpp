/*
 * Holds timers in the order they were added and runs those that are due on each fireDue().
 * Cancelling only marks a timer; the erase at the end of fireDue() drops it, so a callback can add
 * or cancel timers while the loop is running.
 */
#include "engine/core/TimerScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Absorbs rounding in summed frame times, which may land just short of a due time.
constexpr double kTimeEpsilon = 1e-9;
}

void TimerScheduler::invoke(Component& owner, const std::string& name, double due,
                            std::function<void()> fn) {
  timers_.push_back(std::make_unique<Timer>(
      Timer{Ref<Component>(owner), name, due, 0.0, false, false, std::move(fn)}));
}

void TimerScheduler::invokeRepeating(Component& owner, const std::string& name, double due,
                                     double interval, std::function<void()> fn) {
  timers_.push_back(std::make_unique<Timer>(
      Timer{Ref<Component>(owner), name, due, interval, true, false, std::move(fn)}));
}

void TimerScheduler::cancel(const Component& owner, const std::string& name) {
  for (auto& timer : timers_)
    if (timer->owner.raw() == &owner && timer->name == name) timer->cancelled = true;
}

void TimerScheduler::cancelAll(const Component& owner) {
  for (auto& timer : timers_)
    if (timer->owner.raw() == &owner) timer->cancelled = true;
}

bool TimerScheduler::isPending(const Component& owner, const std::string& name) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](auto& t) {
    return !t->cancelled && t->owner.raw() == &owner && t->name == name && t->owner;
  });
}

void TimerScheduler::fireDue(Runtime& runtime) {
  const double now = runtime.time();
  // Timers added by callbacks lie beyond this count and wait for the next call.
  const size_t count = timers_.size();
  for (size_t i = 0; i < count; ++i) {
    // Each Timer has its own heap block, so this reference holds when a callback makes timers_
    // grow.
    Timer& timer = *timers_[i];
    if (timer.cancelled) continue;
    Component* owner = timer.owner.get();
    if (!owner) {
      timer.cancelled = true;
      continue;
    }
    // A due timer on an inactive node is kept, and fires once the node is active again.
    if (!owner->node().isLive() || !owner->node().activeInHierarchy() ||
        now + kTimeEpsilon < timer.due)
      continue;
    // Missed calls are not caught up: with due 1.0, interval 0.5 and now 3.0, the next due time is
    // just over 3.0, not 1.5.
    if (timer.repeating) {
      // However short the interval, the next call waits for the next frame.
      timer.due = std::max(timer.due + timer.interval, now + kTimeEpsilon);
    } else {
      // Marked before the call, so isPending() is already false inside the callback.
      timer.cancelled = true;
    }
    const std::function<void()> fn = timer.fn;
    runtime.safeCall(owner, "timer " + timer.name, fn);
  }
  std::erase_if(timers_, [](auto& t) { return t->cancelled; });
}

}  // namespace engine
