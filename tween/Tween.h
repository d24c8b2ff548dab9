#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "tween/Ease.h"

namespace engine {
class Object;
}

namespace tween {

class Tweener;

// A handle to a tween. It names the tween by its slot in the tweener, so it
// never dangles: once the tween has completed, been killed or lost its target
// (or the tweener has gone with its player) it is simply inactive, and its
// setters do nothing. A default-made handle is always inactive.
class Tween {
 public:
  Tween() = default;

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
  friend class Tweener;
  Tween(std::weak_ptr<Tweener* const> tweener, uint32_t slot, uint32_t generation)
      : tweener_(std::move(tweener)), slot_(slot), generation_(generation) {}
  // The tweener, while it lives.
  Tweener* tweener() const;

  std::weak_ptr<Tweener* const> tweener_;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace tween
