#include "app/anim/OneShotAction.h"

#include <utility>

#include "engine/core/SafeCall.h"

namespace Lumovara {

void OneShotAction::set(const engine::Object& owner, std::function<void()> action) {
  owner_ = engine::Ref<engine::Object>(const_cast<engine::Object*>(&owner));
  action_ = std::move(action);
}

void OneShotAction::clear() {
  action_ = nullptr;
  owner_ = nullptr;
}

void OneShotAction::run() {
  if (!isSet()) {
    clear();
    return;
  }
  // A copy runs, so that the action may set or clear this field while it runs.
  const std::function<void()> action = action_;
  const engine::Ref<engine::Object> owner = owner_;
  engine::safeCall(owner.get(), name_, action);
  clear();
}

}  // namespace Lumovara
