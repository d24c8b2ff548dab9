#pragma once

#include <memory>

namespace adsdk {

// What a subscription points back at: a listener list that can drop one entry.
class ListenerRegistry {
 public:
  virtual ~ListenerRegistry() = default;
  // Returns once the listener has stopped running on every other thread.
  virtual void remove(int id) = 0;
};

// The listener of an AdEvent, held by its owner: the listener is removed when
// the subscription is reset or destroyed, and after that it never runs again,
// on any thread. It may outlive the event it came from.
//   closedListener = ad.onAdClosed.addListener(*this, [this] { OnAdClosed(); });
// A copy starts empty, so that a component holding one can still be copied.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<ListenerRegistry> registry, int id);
  Subscription(const Subscription&) {}
  Subscription(Subscription&& other) noexcept;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset();
  explicit operator bool() const { return id_ != 0 && !registry_.expired(); }

 private:
  std::weak_ptr<ListenerRegistry> registry_;
  int id_ = 0;
};

}  // namespace adsdk
