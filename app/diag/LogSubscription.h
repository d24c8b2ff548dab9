#pragma once

#include "engine/core/Log.h"

// A listener on the engine's log for as long as this object lives. A copy
// starts unsubscribed, so a copied component never removes its original's
// listener.
class LogSubscription {
 public:
  LogSubscription() = default;
  LogSubscription(const LogSubscription&) {}
  LogSubscription& operator=(const LogSubscription&) = delete;
  ~LogSubscription() { reset(); }

  // Replaces any listener this object held.
  void listen(engine::Log::Listener listener);
  void reset();
  bool active() const { return id_ != 0; }

 private:
  int id_ = 0;
};
