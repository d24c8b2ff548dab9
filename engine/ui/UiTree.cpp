#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

int sortingOrderOf(const Node& root) {
  const Canvas* canvas = root.getComponent<Canvas>();
  return canvas ? canvas->sortingOrder : 0;
}

struct Inherited {
  Mat4 world;
  float alpha;
  bool raycasts;
};

bool hasGraphic(const Node& node) {
  for (const auto& component : node.components())
    if (component->hasTrait(Component::kGraphic)) return true;
  return false;
}

void collect(const Node& node, const Inherited& parent, std::vector<UiTree::Item>& out) {
  if (!node.activeSelf() || !node.alive()) return;
  // A leaf with nothing to draw needs no matrix.
  if (node.childCount() == 0 && !hasGraphic(node)) return;
  Inherited here{parent.world * node.rect().localMatrix(), parent.alpha, parent.raycasts};
  for (const auto& component : node.components())
    if (component->hasTrait(Component::kCanvasGroup) && component->alive() && component->enabled()) {
      const auto& group = static_cast<const CanvasGroup&>(*component);
      here.alpha *= group.alpha;
      here.raycasts = here.raycasts && group.blocksRaycasts;
    }
  for (const auto& component : node.components())
    if (component->hasTrait(Component::kGraphic) && component->alive() && component->enabled())
      out.push_back({static_cast<Graphic*>(component.get()), here.world, here.alpha, here.raycasts});
  for (const auto& child : node.children()) collect(*child, here, out);
}

}  // namespace

std::vector<Node*> UiTree::rootsInDrawOrder(const Runtime& runtime) {
  std::vector<Node*> roots = runtime.roots();
  std::stable_sort(roots.begin(), roots.end(), [](const Node* a, const Node* b) {
    return sortingOrderOf(*a) < sortingOrderOf(*b);
  });
  return roots;
}

std::vector<UiTree::Item> UiTree::drawList(const Runtime& runtime) {
  std::vector<Item> items;
  drawList(runtime, items);
  return items;
}

void UiTree::drawList(const Runtime& runtime, std::vector<Item>& items) {
  items.clear();
  const Inherited top{Mat4::identity(), 1.0f, true};
  for (const Node* root : rootsInDrawOrder(runtime)) collect(*root, top, items);
}

}  // namespace engine
