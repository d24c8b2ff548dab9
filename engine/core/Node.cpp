/*
 * Keeps the scene tree: it creates, looks up, reorders and moves nodes, routes their destruction
 * and deep-copies templates. Each node is owned by its parent's children_ list, and parent_ is the
 * plain pointer back, so the two must change together. A node with a runtime_ is live, and changes
 * to it are reported to that runtime; one without is edited silently. Reports come after the tree
 * has its new shape, so state from before a move has to be saved first. instantiate copies a whole
 * subtree, redirects its handles and only then attaches it.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"

namespace engine {

// The rect transform is a component like the others, owned by components_ and placed first; rect_
// is a shortcut to it and must point into that list.
Node::Node(std::string name) : name_(std::move(name)) {
  auto rect = std::make_unique<RectTransform>();
  rect->node_ = this;
  rect_ = rect.get();
  components_.push_back(std::move(rect));
}

Node::~Node() = default;

std::unique_ptr<Node> Node::create(std::string name) {
  // The constructor is private, which make_unique cannot reach.
  return std::unique_ptr<Node>(new Node(std::move(name)));
}

std::string Node::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

bool Node::activeInHierarchy() const {
  for (const Node* node = this; node; node = node->parent_)
    if (!node->activeSelf_) return false;
  return true;
}

void Node::setActive(bool active) {
  if (activeSelf_ == active) return;
  // Activity depends on the parents too, so it is compared before and after. Under an inactive
  // parent both are false and the runtime hears nothing.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  if (!runtime_ || !alive()) return;
  const bool now = activeInHierarchy();
  if (was && !now) runtime_->nodeDeactivated(*this);
  if (!was && now) runtime_->nodeActivated(*this);
}

// Goes down one name at a time, taking the first living child that matches and never returning to
// try a later sibling of the same name. For "a/b" the segments start at 0 and 2; start then
// becomes 4, past the size of 3, and the loop ends.
Node* Node::find(const std::string& path) const {
  const Node* node = this;
  size_t start = 0;
  while (node && start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    const Node* next = nullptr;
    for (const auto& child : node->children_)
      if (child->alive() && child->name_ == name) {
        next = child.get();
        break;
      }
    node = next;
    start = end + 1;
  }
  return const_cast<Node*>(node);
}

int Node::siblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const int from = siblingIndex();
  // The target is the index after removal: moving A to 2 in [A, B, C] leaves [B, C], then inserts
  // at 2 for [B, C, A]. Indexes out of range go to the nearest end.
  const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  auto self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + to, std::move(self));
  if (runtime_) runtime_->treeChanged();
}

Node& Node::addChild(std::string name) { return attachChild(create(std::move(name))); }

Node& Node::attachChild(std::unique_ptr<Node> child) {
  Node& node = *child;
  node.parent_ = this;
  children_.push_back(std::move(child));
  // The child is already linked both ways, so the runtime finds it in its final place.
  if (runtime_) runtime_->nodeAttached(node);
  return node;
}

void Node::setParent(Node& newParent, bool keepWorld) {
  if (&newParent == parent_) return;
  // The walk starts at newParent itself, so it also refuses a node as its own parent. Both checks
  // come before any change, and a throw leaves the tree as it was.
  for (const Node* up = &newParent; up; up = up->parent_)
    if (up == this)
      throw std::invalid_argument("a node cannot become its own descendant: " + path());
  if (!parent_)
    throw std::invalid_argument("setParent moves child nodes; " + path() + " is a root");
  // Both values depend on the old parents and cannot be worked out after the move.
  const Mat4 world = rect_->worldMatrix();
  const bool wasActive = activeInHierarchy();
  auto& siblings = parent_->children_;
  auto it =
      std::find_if(siblings.begin(), siblings.end(), [&](auto& n) { return n.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = &newParent;
  newParent.children_.push_back(std::move(self));
  if (runtime_) runtime_->treeChanged();
  // Needs the new parent_ in place, because the local values are solved against the new parent.
  if (keepWorld) rect_->setWorldMatrix(world);
  if (!newParent.runtime_) {
    // The old activity is passed along because activeInHierarchy now answers for the new parents.
    if (runtime_) runtime_->nodeDetached(*this, wasActive);
    return;
  }
  if (!runtime_) {
    newParent.runtime_->nodeAttached(*this);
    return;
  }
  // Both ends are live, so the node stays live and only a change in activity is reported.
  const bool nowActive = activeInHierarchy();
  if (wasActive && !nowActive) runtime_->nodeDeactivated(*this);
  if (!wasActive && nowActive) runtime_->nodeActivated(*this);
}

Component& Node::addComponent(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.node_ = this;
  components_.push_back(std::move(component));
  // The component already has its node and its place in the list here. The reference survives
  // attached() adding more components, since the list holds pointers and growing it moves no
  // component.
  added.attached();
  if (runtime_) runtime_->componentAdded(added);
  return added;
}

// ---- destruction, copies, persistence ----

void destroy(Node& node) {
  if (Runtime* runtime = node.runtime()) runtime->destroyLater(node);
  else Runtime::destroyDetached(node);
}

void destroy(Component& component) {
  if (Runtime* runtime = component.node().runtime()) runtime->destroyLater(component);
  else Runtime::destroyDetached(component);
}

void destroyImmediate(Node& node) {
  if (Runtime* runtime = node.runtime()) runtime->destroyNow(node);
  else Runtime::destroyDetached(node);
}

void destroyImmediate(Component& component) {
  if (Runtime* runtime = component.node().runtime()) runtime->destroyNow(component);
  else Runtime::destroyDetached(component);
}

void dontDestroyOnLoad(Node& node) {
  if (Runtime* runtime = node.runtime()) runtime->keepAcrossLoads(node);
  else node.keepOnLoad_ = true;
}

namespace {

using ObjectMap = std::unordered_map<const Object*, Object*>;

// Points every handle into the template at the matching copy.
class RemapVisitor : public RefVisitor {
 public:
  explicit RemapVisitor(const ObjectMap& map) : map_(map) {}

 protected:
  void refField(const char*, Object* target, bool,
                const std::function<void(Object*)>& assign) override {
    // Empty handles and handles to objects outside the template are not in the map, so they stay
    // as they are.
    auto it = map_.find(target);
    if (it != map_.end()) assign(it->second);
  }

 private:
  const ObjectMap& map_;
};

}  // namespace

// Works in two passes: copy builds the whole tree and fills the map, then remap redirects the
// handles. A single pass would miss a handle to a node copied later.
struct NodeCloner {
  ObjectMap map;

  std::unique_ptr<Node> copy(const Node& source) {
    std::unique_ptr<Node> node = Node::create(source.name());
    node->activeSelf_ = source.activeSelf_;
    // Drops the rect transform that create made; the clone of the source's own takes its place and
    // rect_ is pointed at it below.
    node->components_.clear();
    for (const auto& component : source.components_) {
      if (!component->alive()) continue;
      std::unique_ptr<Component> clone = component->clone();
      clone->node_ = node.get();
      map[component.get()] = clone.get();
      if (component.get() == source.rect_) node->rect_ = static_cast<RectTransform*>(clone.get());
      node->components_.push_back(std::move(clone));
    }
    map[&source] = node.get();
    // By index over the copies alone: attached() may add a component of its own.
    const size_t copied = node->components_.size();
    // At this point the copy has no parent or children and its handles are not yet remapped, so
    // attached() must not depend on any of them.
    for (size_t i = 0; i < copied; ++i) node->components_[i]->attached();
    for (const auto& child : source.children_) {
      if (!child->alive()) continue;
      std::unique_ptr<Node> childCopy = copy(*child);
      childCopy->parent_ = node.get();
      node->children_.push_back(std::move(childCopy));
    }
    return node;
  }

  void remap(Node& node) {
    RemapVisitor visitor(map);
    for (auto& component : node.components_) component->visitFields(visitor);
    for (auto& child : node.children_) remap(*child);
  }
};

Node& instantiate(const Node& templateNode, Node* parent) {
  NodeCloner cloner;
  std::unique_ptr<Node> copy = cloner.copy(templateNode);
  // Must come before attaching, which can make the copy live while its handles still lead into the
  // template.
  cloner.remap(*copy);
  if (parent) return parent->attachChild(std::move(copy));
  Runtime& runtime = Runtime::require();
  if (!runtime.scene()) throw std::logic_error("instantiate without a parent needs a loaded scene");
  return runtime.scene()->attachRoot(std::move(copy));
}

}  // namespace engine
