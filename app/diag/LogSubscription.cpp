/*
 * Holds one log listener by its id, with 0 meaning none is registered.
 */
#include "app/diag/LogSubscription.h"

#include <utility>

void LogSubscription::listen(engine::Log::Listener listener) {
  reset();
  id_ = engine::Log::addListener(std::move(listener));
}

void LogSubscription::reset() {
  if (id_ != 0) engine::Log::removeListener(std::exchange(id_, 0));
}
