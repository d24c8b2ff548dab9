#pragma once

#include <vector>

namespace engine {

class Graphic;
class Node;
class Runtime;

// The order in which the UI is drawn, and so picked from the top down: roots by
// their canvas's sorting order (then tree order), nodes in tree order within.
class UiTree {
 public:
  static std::vector<Node*> rootsInDrawOrder(const Runtime& runtime);
  // Enabled graphics on active nodes, bottom first.
  static std::vector<Graphic*> graphicsInDrawOrder(const Runtime& runtime);
};

}  // namespace engine
