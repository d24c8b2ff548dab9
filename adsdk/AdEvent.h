#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "adsdk/Subscription.h"
#include "engine/core/Ref.h"

namespace adsdk {

namespace detail {
// Logs a listener that threw; safe on any thread (it reads only the owner's type).
void logListenerFailure(const engine::Object* owner, const std::string& what);
}  // namespace detail

// A notification that may be raised on any thread: the ad network raises its
// events on a thread of its own. Listeners run on the raising thread, in the
// order they were added, so they must only touch thread-safe state (set an
// atomic flag that the main thread acts on in its next frame).
//
// A listener is bound to its owner through the Subscription it returns: the
// owner keeps it and resets it in onDestroy (its destructor does too), which
// waits for a call running on another thread. Unlike engine::Event, an owner's
// destruction cannot be seen safely from another thread, so the subscription
// is what ends the listener. Listeners added or removed while the event runs
// take effect from the next call. A listener that throws is logged; the others
// still run. A copy of an event starts empty.
template <class... Args>
class AdEvent {
 public:
  using Listener = std::function<void(Args...)>;

  AdEvent() : list_(std::make_shared<List>()) {}
  AdEvent(const AdEvent&) : AdEvent() {}
  AdEvent& operator=(const AdEvent&) { return *this; }
  ~AdEvent() { removeAllListeners(); }

  [[nodiscard]] Subscription addListener(const engine::Object& owner, Listener listener) {
    std::lock_guard lock(list_->mutex);
    const int id = list_->nextId++;
    list_->entries.push_back(std::make_shared<Entry>(Entry{id, &owner, std::move(listener)}));
    return Subscription(list_, id);
  }

  // Waits for a call running on another thread.
  void removeAllListeners() {
    std::lock_guard lock(list_->mutex);
    for (auto& entry : list_->entries) entry->removed = true;
    list_->entries.clear();
  }

  size_t listenerCount() const {
    std::lock_guard lock(list_->mutex);
    return list_->entries.size();
  }

  void invoke(Args... args) const {
    // Kept, so that a listener may even delete the object that holds the event.
    const std::shared_ptr<List> list = list_;
    // Held for the whole call, so that a removal on another thread waits for it.
    std::lock_guard lock(list->mutex);
    const std::vector<std::shared_ptr<Entry>> snapshot = list->entries;
    for (const auto& entry : snapshot) {
      if (entry->removed) continue;
      try {
        entry->listener(args...);
      } catch (const std::exception& e) {
        detail::logListenerFailure(entry->owner, e.what());
      } catch (...) {
        detail::logListenerFailure(entry->owner, "an exception that is not a std::exception");
      }
    }
  }

 private:
  struct Entry {
    int id;
    const engine::Object* owner;  // for the log line; alive while the entry is
    Listener listener;
    bool removed = false;
  };

  struct List final : ListenerRegistry {
    // Recursive: a listener may add or remove listeners of the event it runs in.
    mutable std::recursive_mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;
    int nextId = 1;

    void remove(int id) override {
      std::lock_guard lock(mutex);
      std::erase_if(entries, [id](const auto& entry) {
        if (entry->id != id) return false;
        entry->removed = true;
        return true;
      });
    }
  };

  std::shared_ptr<List> list_;
};

}  // namespace adsdk
