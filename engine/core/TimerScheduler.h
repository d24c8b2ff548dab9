#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class Runtime;

// Named delayed and repeating calls of components. Timers of an inactive node
// wait; timers of a destroyed component are dropped.
class TimerScheduler {
 public:
  void invoke(Component& owner, const std::string& name, double due, std::function<void()> fn);
  void invokeRepeating(Component& owner, const std::string& name, double due, double interval,
                       std::function<void()> fn);
  void cancel(const Component& owner, const std::string& name);
  void cancelAll(const Component& owner);
  bool isPending(const Component& owner, const std::string& name) const;
  void fireDue(Runtime& runtime);
  size_t count() const { return timers_.size(); }

 private:
  struct Timer {
    Ref<Component> owner;
    std::string name;
    double due;
    double interval;
    bool repeating;
    bool cancelled = false;
    std::function<void()> fn;
  };

  std::vector<std::unique_ptr<Timer>> timers_;
};

}  // namespace engine
