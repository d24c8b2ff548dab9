/*
 * Moves one tween through its life: advance checks that the target is alive, reads the start on
 * the first step, sums the frame times and has the derived class write either a partial value or
 * the end. It returns true once, on completion, and the caller then fetches the callback with
 * takeCompletion.
 */
#include "tween/TweenState.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace tween {

namespace {

// Frame times summed in floating point land a hair either side of a duration
// that is a whole number of frames; this keeps the completion in that frame.
constexpr double kTimeTolerance = 1e-6;

const engine::Node* nodeOf(const engine::Object& target) {
  if (auto* node = dynamic_cast<const engine::Node*>(&target)) return node;
  if (auto* component = dynamic_cast<const engine::Component*>(&target)) return &component->node();
  return nullptr;
}

}  // namespace

TweenState::TweenState(const engine::Object& target, float duration)
    : target_(&target),
      node_(nodeOf(target)),
      life_(target.liveness()),
      duration_(std::max(0.0f, duration)),
      ease_(defaultEase()) {}

bool TweenState::advance(double deltaTime) {
  if (phase_ == Phase::Completed || phase_ == Phase::Killed) return false;
  if (!life_->alive) {
    kill();
    return false;
  }
  if (phase_ == Phase::Waiting) {
    // Reading the start here rather than in the constructor picks up changes made to the value
    // since.
    begin();
    phase_ = Phase::Running;
  }
  elapsed_ += deltaTime;
  // With a duration of 0 any non-negative deltaTime ends here, so the division below never divides
  // by 0.
  if (elapsed_ + kTimeTolerance >= duration_) {
    finish();
    phase_ = Phase::Completed;
    return true;
  }
  apply(static_cast<float>(elapsed_ / duration_));
  return false;
}

void TweenState::setCompletion(const engine::Object* owner, std::function<void()> completion) {
  completionOwner_ = engine::Ref<engine::Object>(const_cast<engine::Object*>(owner ? owner : target_));
  completion_ = std::move(completion);
}

std::function<void()> TweenState::takeCompletion() {
  std::function<void()> completion = std::exchange(completion_, nullptr);
  if (!completionOwner_) return nullptr;
  return completion;
}

void TweenState::kill() {
  phase_ = Phase::Killed;
  completion_ = nullptr;
}

}  // namespace tween
