#pragma once

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "tween/Tween.h"

namespace tween {

class TweenState;

// Drives the tweens of one runtime, in the tween step of every frame. A tween
// first moves in the frame after the one it was made in; the tweens that
// completions start wait for the next frame in the same way.
class Tweener : public engine::FrameSystem {
 public:
  Tweener() = default;
  ~Tweener() override;

  // The current runtime's tweener, made on first use.
  static Tweener& current();
  // The current runtime's tweener, or nullptr when it has none (yet).
  static Tweener* find();

  Tween add(std::shared_ptr<TweenState> state);

  void onFrame(engine::Runtime& runtime) override;

  // Kill without completing; each returns how many tweens it stopped.
  int killTarget(const engine::Object& target);
  int killNode(const engine::Node& node);
  int killAll();

  int activeCount() const;

 private:
  void advance(engine::Runtime& runtime, TweenState& state, double deltaTime);
  template <class Match>
  int killWhere(Match match);

  std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace tween
