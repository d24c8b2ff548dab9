#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class RectTransform;
class Runtime;

// An object of the scene tree: a name, an active flag, children, a rect
// transform and components. Nodes own their children and components.
class Node : public Object {
 public:
  // A node outside any scene: a template, or a subtree built before attaching it.
  static std::unique_ptr<Node> create(std::string name);
  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // Slash-separated names from the root.
  std::string path() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  Node* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  Node& child(size_t index) const { return *children_[index]; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  // The descendant at a slash-separated path of names below this node, or nullptr.
  Node* find(const std::string& path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);

  // A new empty child at the end of the children.
  Node& addChild(std::string name);
  // Takes a detached subtree as the last child; it wakes up if this node is live.
  Node& attachChild(std::unique_ptr<Node> child);
  // Moves this node under another parent; keepWorld keeps its world position,
  // rotation and scale.
  void setParent(Node& newParent, bool keepWorld = true);

  RectTransform& rect() const { return *rect_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args);
  Component& addComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // This node first, then its parents.
  template <class T>
  T* getComponentInParent() const;
  // This node first, then its descendants depth-first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

  // True while the node belongs to the running player's world.
  bool isLive() const { return runtime_ != nullptr; }
  Runtime* runtime() const { return runtime_; }

 private:
  friend class Runtime;
  friend class Scene;
  friend struct NodeCloner;
  friend void dontDestroyOnLoad(Node& node);
  explicit Node(std::string name);

  template <class T>
  void collectInChildren(std::vector<T*>& found, bool includeInactive, bool firstOnly) const;

  std::string name_;
  bool activeSelf_ = true;
  Node* parent_ = nullptr;
  Runtime* runtime_ = nullptr;
  RectTransform* rect_ = nullptr;
  bool keepOnLoad_ = false;  // dontDestroyOnLoad before the node was live
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Marks the node at once (its handles test false); its hooks run and its memory
// is freed at the end of the frame.
void destroy(Node& node);
void destroy(Component& component);
// The same, with the hooks run and the object taken out of the tree at once
// (its memory is still freed at the end of the frame, so the code that called
// this may go on). A node's rect transform cannot be destroyed.
//
// Outside a running scene (a template, a tree not attached yet), both remove
// and free a component or a child node at once. A root there is refused with
// an error line: it belongs to whoever made it.
void destroyImmediate(Node& node);
void destroyImmediate(Component& component);
// A deep copy of the template under PARENT (or as a scene root); handles into the
// template point at the copies, handles elsewhere are kept.
Node& instantiate(const Node& templateNode, Node* parent);
// Keeps NODE across scene loads: the whole tree it belongs to, since only roots
// outlive a scene. Called on a node that is not live yet (from a scene builder,
// or on a subtree not attached yet), it takes effect when the node goes live.
void dontDestroyOnLoad(Node& node);

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T, class... Args>
T& Node::addComponent(Args&&... args) {
  return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Node::getComponent() const {
  for (const auto& component : components_)
    if (component->alive())
      if (T* found = dynamic_cast<T*>(component.get())) return found;
  return nullptr;
}

template <class T>
std::vector<T*> Node::getComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_)
    if (component->alive())
      if (T* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
  return found;
}

template <class T>
T* Node::getComponentInParent() const {
  for (const Node* node = this; node; node = node->parent_)
    if (T* found = node->getComponent<T>()) return found;
  return nullptr;
}

template <class T>
void Node::collectInChildren(std::vector<T*>& found, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (const auto& component : components_)
    if (component->alive())
      if (T* typed = dynamic_cast<T*>(component.get())) {
        found.push_back(typed);
        if (firstOnly) return;
      }
  for (const auto& child : children_) {
    if (!child->alive()) continue;
    child->collectInChildren(found, includeInactive, firstOnly);
    if (firstOnly && !found.empty()) return;
  }
}

template <class T>
T* Node::getComponentInChildren(bool includeInactive) const {
  std::vector<T*> found;
  collectInChildren(found, includeInactive, true);
  return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> Node::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  collectInChildren(found, includeInactive, false);
  return found;
}

}  // namespace engine
