#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
int sortingOrderOf(const Node& root) {
  const Canvas* canvas = root.getComponent<Canvas>();
  return canvas ? canvas->sortingOrder : 0;
}

void collectGraphics(const Node& node, std::vector<Graphic*>& out) {
  if (!node.activeSelf() || !node.alive()) return;
  for (const auto& component : node.components())
    if (auto* graphic = dynamic_cast<Graphic*>(component.get()))
      if (graphic->alive() && graphic->enabled()) out.push_back(graphic);
  for (const auto& child : node.children()) collectGraphics(*child, out);
}
}  // namespace

std::vector<Node*> UiTree::rootsInDrawOrder(const Runtime& runtime) {
  std::vector<Node*> roots = runtime.roots();
  std::stable_sort(roots.begin(), roots.end(), [](const Node* a, const Node* b) {
    return sortingOrderOf(*a) < sortingOrderOf(*b);
  });
  return roots;
}

std::vector<Graphic*> UiTree::graphicsInDrawOrder(const Runtime& runtime) {
  std::vector<Graphic*> graphics;
  for (const Node* root : rootsInDrawOrder(runtime)) collectGraphics(*root, graphics);
  return graphics;
}

}  // namespace engine
