#pragma once

#include <functional>
#include <memory>

#include "tween/Ease.h"

namespace engine {
class Object;
}

namespace tween {

class TweenState;

// A handle to a tween. It shares the tween's state, so it never dangles: once the
// tween has completed, been killed or lost its target it is simply inactive, and
// its setters do nothing that matters. A default-made handle is always inactive.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

  Tween& setEase(Ease ease);
  // Runs once, in the frame the tween reaches its end; never after a kill, and
  // never once OWNER is destroyed. OWNER is the object whose code the callback
  // runs (the component that captured `this`): the way components chain steps.
  //   tween::scale(view, {1, 1, 1}, 0.5f).onComplete(*this, [this] { next(); });
  Tween& onComplete(const engine::Object& owner, std::function<void()> callback);
  // The same with the tween's own target as the owner: only for a callback that
  // refers to nothing else that can be destroyed.
  Tween& onComplete(std::function<void()> callback);

  bool isActive() const;
  // Stops where it is, without completing.
  void kill();

 private:
  std::shared_ptr<TweenState> state_;
};

}  // namespace tween
