#pragma once

#include <memory>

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

}  // namespace engine
