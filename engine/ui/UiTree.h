#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Graphic;
class Node;
class Runtime;

// The order in which the UI is drawn, and so picked from the top down: roots by
// their canvas's sorting order (then tree order), nodes in tree order within.
class UiTree {
 public:
  // A graphic with what drawing or picking it needs, worked out top-down once.
  struct Item {
    Graphic* graphic;
    Mat4 world;          // the node's world matrix
    float alpha;         // canvas-group alpha from the root down
    bool raycastsAllowed;  // no group above turns raycasts off
  };

  static std::vector<Node*> rootsInDrawOrder(const Runtime& runtime);
  // Enabled graphics on active nodes, bottom first.
  static std::vector<Item> drawList(const Runtime& runtime);
  // The same into a buffer the caller keeps, so a frame allocates nothing.
  static void drawList(const Runtime& runtime, std::vector<Item>& items);
};

}  // namespace engine
