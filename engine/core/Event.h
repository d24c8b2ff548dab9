#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// A list of listeners called in the order they were added. Listeners are
// runtime wiring, so a copied event starts empty. A listener that throws is
// logged and the others still run.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  int addListener(Listener listener) {
    const int id = nextId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
  }
  void removeListener(int id) { listeners_.erase(id); }
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void invoke(Args... args) {
    std::vector<Listener> snapshot;
    for (auto& [id, listener] : listeners_) snapshot.push_back(listener);
    for (auto& listener : snapshot) {
      try {
        listener(args...);
      } catch (const std::exception& e) {
        Log::exception(e.what(), "event listener");
      }
    }
  }

 private:
  std::map<int, Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
