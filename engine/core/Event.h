#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SafeCall.h"

namespace engine {

// A list of listeners called in the order they were added. Every listener is
// bound to an owner, the object whose code it runs (usually the subscribing
// component, whose `this` the listener captures): once the owner is destroyed
// the listener is never called again and is dropped, so it cannot dangle.
//   button->onClick.addListener(*this, [this] { NextClick(); });
// Listeners are runtime wiring, so a copied event starts empty. A listener that
// throws is logged with its owner's type and "event"; the others still run.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  int addListener(const Object& owner, Listener listener) {
    const int id = nextId_++;
    entries_.push_back(
        std::make_shared<Entry>(Entry{id, owner.liveness(), &owner, std::move(listener)}));
    return id;
  }
  void removeListener(int id) {
    std::erase_if(entries_, [id](const auto& entry) {
      if (entry->id != id) return false;
      entry->removed = true;
      return true;
    });
  }
  void removeAllListeners() {
    for (auto& entry : entries_) entry->removed = true;
    entries_.clear();
  }
  // Listeners whose owners still exist.
  size_t listenerCount() const {
    size_t count = 0;
    for (const auto& entry : entries_) count += entry->ownerLife->alive ? 1 : 0;
    return count;
  }

  // Listeners added while it runs wait for the next call; those removed, or
  // whose owner is destroyed, by an earlier listener are skipped.
  void invoke(Args... args) {
    std::erase_if(entries_, [](const auto& entry) { return !entry->ownerLife->alive; });
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& entry : snapshot) {
      if (entry->removed || !entry->ownerLife->alive) continue;
      safeCall(entry->owner, "event", [&] { entry->listener(args...); });
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Liveness> ownerLife;
    const Object* owner;  // for the log line only; read while ownerLife says it exists
    Listener listener;
    bool removed = false;
  };

  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
};

}  // namespace engine
