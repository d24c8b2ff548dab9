#pragma once

#include <functional>

#include "engine/core/Ref.h"

namespace Lumovara {

// An action that a caller hands an animation before it starts, run once when
// the animation completes and then cleared. Like every callback here it is
// bound to its owner, the object whose code it runs: once the owner is
// destroyed it never runs. The field is cleared after the action returns, so
// an action that sets a new one from inside itself loses it.
//   slide.OnCompleteEvent.set(*this, [this] { next(); });
class OneShotAction {
 public:
  explicit OneShotAction(const char* name) : name_(name) {}
  // A copied component starts with nothing set: actions are runtime wiring.
  OneShotAction(const OneShotAction& other) : name_(other.name_) {}
  OneShotAction& operator=(const OneShotAction&) = delete;

  void set(const engine::Object& owner, std::function<void()> action);
  void clear();
  // Set, with an owner that still exists.
  bool isSet() const { return action_ && owner_; }
  explicit operator bool() const { return isSet(); }

  // Runs the action if it is set (what it throws is logged), then clears it.
  void run();

 private:
  const char* name_;
  std::function<void()> action_;
  engine::Ref<engine::Object> owner_;
};

}  // namespace Lumovara
