/*
 * Forwards each call on a handle to the tweener, passing the slot and generation by which the
 * tweener recognises the tween. The setters return the handle itself for chaining, whether or not
 * the call reached a tween.
 */
#include "tween/Tween.h"

#include "tween/Tweener.h"

namespace tween {

Tweener* Tween::tweener() const {
  // The lock is on a shared cell holding the tweener's address, so it does not extend the life of
  // the tweener itself.
  const std::shared_ptr<Tweener* const> tweener = tweener_.lock();
  return tweener ? *tweener : nullptr;
}

Tween& Tween::setEase(Ease ease) {
  if (Tweener* tweener = this->tweener()) tweener->setEase(slot_, generation_, ease);
  return *this;
}

Tween& Tween::onComplete(const engine::Object& owner, std::function<void()> callback) {
  if (Tweener* tweener = this->tweener())
    tweener->setCompletion(slot_, generation_, &owner, std::move(callback));
  return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
  if (Tweener* tweener = this->tweener())
    tweener->setCompletion(slot_, generation_, nullptr, std::move(callback));
  return *this;
}

bool Tween::isActive() const {
  const Tweener* tweener = this->tweener();
  return tweener && tweener->isActive(slot_, generation_);
}

void Tween::kill() {
  if (Tweener* tweener = this->tweener()) tweener->kill(slot_, generation_);
}

}  // namespace tween
