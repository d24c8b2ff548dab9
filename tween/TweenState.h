#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Ref.h"
#include "tween/Ease.h"

namespace engine {
class Node;
}

namespace tween {

// One running tween, shared by the tweener that drives it and every handle to it.
// Kinds of property derive from it and say how to read, move and finish the value.
//
//   phase      advance(dt) does
//   Waiting    reads the start value, becomes Running, then moves as below
//   Running    adds dt; writes the eased value, or the end value and becomes Completed
//   Completed  nothing (the tweener runs the completion once, on the transition)
//   Killed     nothing; also entered when the target is found destroyed
class TweenState {
 public:
  enum class Phase { Waiting, Running, Completed, Killed };

  TweenState(const engine::Object& target, float duration);
  virtual ~TweenState() = default;
  TweenState(const TweenState&) = delete;
  TweenState& operator=(const TweenState&) = delete;

  // True when this call completed the tween; the caller then runs the completion.
  bool advance(double deltaTime);
  // Stops without completing and drops the completion.
  void kill();
  bool isActive() const {
    return (phase_ == Phase::Waiting || phase_ == Phase::Running) && life_->alive;
  }
  bool targetAlive() const { return life_->alive; }

  const engine::Object* target() const { return target_; }
  // The node the target is or belongs to.
  const engine::Node* node() const { return node_; }
  uint64_t createdFrame() const { return createdFrame_; }
  void setCreatedFrame(uint64_t frame) { createdFrame_ = frame; }
  Ease ease() const { return ease_; }
  void setEase(Ease ease) { ease_ = ease; }
  // OWNER (nullptr: the target) must still exist when the completion is due.
  void setCompletion(const engine::Object* owner, std::function<void()> completion);
  // The completion, or nothing when there is none or its owner is gone.
  std::function<void()> takeCompletion();
  // The object the completion's code belongs to, for the log line when it throws.
  const engine::Object* completionOwner() const { return completionOwner_.get(); }
  float duration() const { return duration_; }

 protected:
  virtual void begin() = 0;
  // PROGRESS is the share of the duration gone, 0..1, before easing.
  virtual void apply(float progress) = 0;
  virtual void finish() = 0;

 private:
  const engine::Object* target_;
  const engine::Node* node_;
  std::shared_ptr<engine::Liveness> life_;
  std::function<void()> completion_;
  engine::Ref<engine::Object> completionOwner_;
  double elapsed_ = 0;
  float duration_;
  Ease ease_;
  uint64_t createdFrame_ = 0;
  Phase phase_ = Phase::Waiting;
};

}  // namespace tween
