#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeName.h"

namespace engine {

class Node;
class RectTransform;
class Runtime;

// Behaviour attached to a node. Every hook is optional; the engine calls them in
// the order the lifecycle defines and catches whatever they throw.
class Component : public Object {
 public:
  Component() = default;
  // A copy belongs to no node and has run no hook yet.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  Node& node() const { return *node_; }
  // False only for a component that was made but not yet added to a node.
  bool attachedToNode() const { return node_ != nullptr; }
  RectTransform& rect() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Scene-set fields, declared once (see FieldVisitor).
  virtual void visitFields(FieldVisitor&) {}
  virtual std::string typeName() const = 0;
  virtual std::unique_ptr<Component> clone() const = 0;

  // Routines run the part before their first wait inside this call. Refused,
  // with an error line, while the node is inactive.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

  // Named timers; a repeating one fires at most once per frame.
  void invoke(const std::string& name, double delay, std::function<void()> fn);
  void invokeRepeating(const std::string& name, double first, double interval,
                       std::function<void()> fn);
  void cancelInvoke(const std::string& name);
  void cancelInvoke();
  bool isInvoking(const std::string& name) const;

  // Kinds the engine asks about every frame, answered without a dynamic_cast.
  // kNoUpdate: the class does not override update(), so the frame skips it.
  enum Trait : uint8_t { kGraphic = 1, kCanvasGroup = 2, kNoUpdate = 4 };
  bool hasTrait(Trait trait) const { return (traits_ & trait) != 0; }

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInParent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;

 protected:
  // Called once the component sits on its node, before any hook.
  virtual void attached() {}
  void addTrait(Trait trait) { traits_ |= trait; }

 private:
  friend class Node;
  friend class Runtime;
  friend struct NodeCloner;

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableNotified_ = false;  // onEnable ran without a matching onDisable
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyNotified_ = false;
  uint64_t enabledFrame_ = 0;
  uint8_t traits_ = 0;
};

// Gives a component its type name and copy without writing them by hand:
// class Spinner : public engine::ComponentOf<Spinner> { ... };
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  ComponentOf() {
    // &Derived::update names Component::update unless a class on the way overrides it.
    if constexpr (std::is_same_v<decltype(&Derived::update), void (Component::*)()>)
      this->addTrait(Component::kNoUpdate);
  }

  std::string typeName() const override { return shortTypeName(typeid(Derived)); }
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine

#include "engine/core/Node.h"

namespace engine {

template <class T>
T* Component::getComponent() const {
  return node_->getComponent<T>();
}
template <class T>
T* Component::getComponentInParent() const {
  return node_->getComponentInParent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return node_->getComponentInChildren<T>(includeInactive);
}

}  // namespace engine
