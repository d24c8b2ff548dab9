/*
 * Appends root nodes to a scene and reports each to the runtime only when the scene has one.
 */
#include "engine/core/Scene.h"

#include "engine/core/Runtime.h"

namespace engine {

Node& Scene::createRoot(std::string name) { return attachRoot(Node::create(std::move(name))); }

Node& Scene::attachRoot(std::unique_ptr<Node> root) {
  // Taken before the move below leaves root null.
  Node& node = *root;
  roots_.push_back(std::move(root));
  if (runtime_) runtime_->nodeAttached(node);
  return node;
}

}  // namespace engine
