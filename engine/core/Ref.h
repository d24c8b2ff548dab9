#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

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
