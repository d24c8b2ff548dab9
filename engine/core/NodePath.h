#pragma once

#include <string>

namespace engine {

class Node;
class Runtime;

// Finds a node by a slash-separated path of names from a root, or by a bare
// name that is unique among active nodes.
class NodePath {
 public:
  struct Lookup {
    Node* node = nullptr;
    std::string error;  // why nothing was found
  };
  static Lookup find(const Runtime& runtime, const std::string& path);
};

}  // namespace engine
