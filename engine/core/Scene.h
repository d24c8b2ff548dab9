#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

// The tree of one loaded scene: its root nodes, in order.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // A new root at the end; during a load it wakes up with the rest of the scene.
  Node& createRoot(std::string name);
  Node& attachRoot(std::unique_ptr<Node> root);
  const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }

 private:
  friend class Runtime;
  std::string name_;
  std::vector<std::unique_ptr<Node>> roots_;
  Runtime* runtime_ = nullptr;  // set once the scene is live
};

}  // namespace engine
