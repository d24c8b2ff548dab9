/*
 * Ties a listener to its owner through an id, with 0 meaning that nothing is held, so a moved-from
 * or reset subscription removes nothing.
 */
#include "adsdk/Subscription.h"

#include <utility>

namespace adsdk {

Subscription::Subscription(std::weak_ptr<ListenerRegistry> registry, int id)
    : registry_(std::move(registry)), id_(id) {}

Subscription::Subscription(Subscription&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    // The listener held so far is removed before its id is overwritten.
    reset();
    registry_ = std::move(other.registry_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void Subscription::reset() {
  if (id_ == 0) return;
  if (auto registry = registry_.lock()) registry->remove(id_);
  registry_.reset();
  id_ = 0;
}

}  // namespace adsdk
