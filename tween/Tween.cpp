#include "tween/Tween.h"

#include "tween/TweenState.h"

namespace tween {

Tween& Tween::setEase(Ease ease) {
  if (state_) state_->setEase(ease);
  return *this;
}

Tween& Tween::onComplete(const engine::Object& owner, std::function<void()> callback) {
  if (state_ && state_->isActive()) state_->setCompletion(&owner, std::move(callback));
  return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
  if (state_ && state_->isActive()) state_->setCompletion(nullptr, std::move(callback));
  return *this;
}

bool Tween::isActive() const { return state_ && state_->isActive(); }

void Tween::kill() {
  if (state_) state_->kill();
}

}  // namespace tween
