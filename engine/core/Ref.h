#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Shared between an object and every handle to it; outlives the object.
struct Liveness {
  bool alive = true;
};

// Base of nodes and components: anything a handle can point at.
class Object {
 public:
  Object() : life_(std::make_shared<Liveness>()) {}
  // A copy is a new object with an identity of its own.
  Object(const Object&) : life_(std::make_shared<Liveness>()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { markDestroyed(); }

  bool alive() const { return life_->alive; }
  const std::shared_ptr<Liveness>& liveness() const { return life_; }

  // For a frame system that keeps this object's address (a tween keeps its
  // target's): from now on the object's destruction is reported to the frame
  // systems (FrameSystem::onObjectsDestroyed), so they need not test it each frame.
  void watchDestruction() const { watched_ = true; }

 protected:
  void markDestroyed() {
    if (watched_ && life_->alive) reportDestroyed();
    life_->alive = false;
  }

 private:
  void reportDestroyed() const;  // in Runtime.cpp

  std::shared_ptr<Liveness> life_;
  mutable bool watched_ = false;
};

// Thrown when code uses a handle whose object has been destroyed; the engine
// catches it like any other exception from a callback.
class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A handle to a node or component. It tests false once the object is destroyed
// (at once, even before its memory is freed) and never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object) life_ = static_cast<const Object*>(object)->liveness();
  }
  Ref(T& object) : Ref(&object) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : life_(other.liveness()), ptr_(other.raw()) {}

  explicit operator bool() const { return ptr_ && life_->alive; }
  T* get() const { return *this ? ptr_ : nullptr; }
  T* operator->() const { return &checked(); }
  T& operator*() const { return checked(); }

  // The object's address whether or not it is alive: for identity only.
  T* raw() const { return ptr_; }
  const std::shared_ptr<Liveness>& liveness() const { return life_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.ptr_ == b.ptr_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

 private:
  T& checked() const {
    if (!ptr_) throw MissingReference("a handle that was never set is used");
    if (!life_->alive) throw MissingReference("an object is used after it was destroyed");
    return *ptr_;
  }

  std::shared_ptr<Liveness> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
