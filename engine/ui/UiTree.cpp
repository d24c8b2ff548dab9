/*
 * Flattens the UI node trees into one list of graphics, bottom first, each with its world matrix,
 * screen corners and inherited group state. items() hands out the cached list after upToDate() has
 * compared live values with copies taken during the last walk; if one differs, rebuild() clears
 * everything and Builder walks the roots again, filling the list and the copies together.
 * drawList() runs the same walk without a cache. The cache holds raw pointers, so the tree version
 * is compared before they are followed.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cstring>

#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

bool hasGraphic(const Node& node) {
  for (const auto& component : node.components())
    if (component->hasTrait(Component::kGraphic)) return true;
  return false;
}

// Compares representations, so 0.0 and -0.0 differ, which costs only a needless rebuild.
bool sameBytes(const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

int sortingOrderOf(const Node* root) {
  const Canvas* canvas = root->getComponent<Canvas>();
  return canvas ? canvas->sortingOrder : 0;
}

// The roots into ROOTS, by their canvases' sorting order, ties in tree order:
// an insertion sort, stable and with no buffer, for the few roots a scene has.
void rootsInDrawOrder(const Runtime& runtime, std::vector<Node*>& roots) {
  runtime.roots(roots);
  for (size_t i = 1; i < roots.size(); ++i) {
    Node* root = roots[i];
    const int order = sortingOrderOf(root);
    size_t at = i;
    // Only a strictly greater order moves up: orders 1, 0, 0 become 0, 0, 1 with the two zeros
    // still in tree order.
    for (; at > 0 && sortingOrderOf(roots[at - 1]) > order; --at) roots[at] = roots[at - 1];
    roots[at] = root;
  }
}

}  // namespace

UiTree::RectValues UiTree::RectValues::of(const RectTransform& rect) {
  return {rect.anchorMin,  rect.anchorMax,        rect.pivot, rect.anchoredPosition, rect.sizeDelta,
          rect.localScale, rect.localEulerAngles, rect.localZ};
}

bool UiTree::RectValues::sameAs(const RectTransform& rect) const {
  // The fields that code changes most come first.
  return sameBytes(anchoredPosition, rect.anchoredPosition) &&
         sameBytes(localScale, rect.localScale) &&
         sameBytes(localEulerAngles, rect.localEulerAngles) &&
         sameBytes(sizeDelta, rect.sizeDelta) && sameBytes(anchorMin, rect.anchorMin) &&
         sameBytes(anchorMax, rect.anchorMax) && sameBytes(pivot, rect.pivot) &&
         sameBytes(localZ, rect.localZ);
}

// Walks the tree top-down into a list of items, and, for a cached list, notes
// every rect and group that the list depends on.
class UiTree::Builder {
 public:
  Builder(std::vector<Item>& items, UiTree* cache) : items_(items), cache_(cache) {}

  void collect(const Node& node, const Inherited& parent) {
    // An inactive or dead node ends the walk for its whole subtree.
    if (!node.activeSelf() || !node.alive()) return;
    // A leaf with nothing to draw needs no matrix.
    if (node.childCount() == 0 && !hasGraphic(node)) return;
    const RectTransform& rect = node.rect();
    // Noted even if the node draws nothing itself, since its matrix moves everything below it.
    if (cache_) cache_->rects_.push_back({&rect, RectValues::of(rect)});
    Inherited here{parent.world * rect.localMatrix(), parent.alpha, parent.raycasts};
    // Groups are read before graphics, so a group also covers the graphics on its own node,
    // whatever the component order. Alphas multiply, 0.5 inside 0.5 giving 0.25, and once raycasts
    // are off no group below turns them on again.
    for (const auto& component : node.components())
      if (component->hasTrait(Component::kCanvasGroup) && component->alive() &&
          component->enabled()) {
        const auto& group = static_cast<const CanvasGroup&>(*component);
        here.alpha *= group.alpha;
        here.raycasts = here.raycasts && group.blocksRaycasts;
        if (cache_) cache_->groups_.push_back({&group, group.alpha, group.blocksRaycasts});
      }
    for (const auto& component : node.components())
      if (component->hasTrait(Component::kGraphic) && component->alive() && component->enabled()) {
        auto* graphic = static_cast<Graphic*>(component.get());
        const auto corners = graphic->rect().worldCorners(here.world);
        items_.push_back({graphic,
                          here.world,
                          {corners[0].xy(), corners[1].xy(), corners[2].xy(), corners[3].xy()},
                          here.alpha,
                          here.raycasts,
                          graphic->raycastTarget,
                          graphic->raycastShape});
      }
    // Children follow their parent in the list, so they are drawn over it and picked before it.
    for (const auto& child : node.children()) collect(*child, here);
  }

 private:
  std::vector<Item>& items_;
  UiTree* cache_;
};

UiTree& UiTree::of(Runtime& runtime) {
  UiTree& tree = runtime.system<UiTree>(FrameStage::PointerEvents);
  // items() reads the runtime through this pointer, so the list has to be reached through of().
  tree.runtime_ = &runtime;
  return tree;
}

const std::vector<UiTree::Item>& UiTree::items() {
  if (!upToDate()) rebuild();
  return items_;
}

bool UiTree::upToDate() const {
  if (!built_ || runtime_->treeVersion() != treeVersion_ ||
      runtime_->screenWidth() != screenWidth_ || runtime_->screenHeight() != screenHeight_)
    return false;
  for (const SeenRoot& seen : roots_)
    if ((seen.canvas ? seen.canvas->sortingOrder : 0) != seen.sortingOrder ||
        !sameBytes(seen.root->rect().localMatrix(), seen.local))
      return false;
  for (const SeenRect& seen : rects_)
    if (!seen.values.sameAs(*seen.rect)) return false;
  for (const SeenGroup& seen : groups_)
    if (seen.group->alpha != seen.alpha || seen.group->blocksRaycasts != seen.blocksRaycasts)
      return false;
  // Colour is not compared: an item only points to its graphic, so a new colour needs no rebuild.
  for (const Item& item : items_)
    if (item.graphic->raycastTarget != item.raycastTarget ||
        item.graphic->raycastShape != item.raycastShape)
      return false;
  return true;
}

void UiTree::rebuild() {
  // clear() keeps each vector's capacity, so rebuilding a list no longer than before reuses its
  // storage.
  items_.clear();
  rects_.clear();
  groups_.clear();
  roots_.clear();
  treeVersion_ = runtime_->treeVersion();
  screenWidth_ = runtime_->screenWidth();
  screenHeight_ = runtime_->screenHeight();
  Builder builder(items_, this);
  const Inherited top{Mat4::identity(), 1.0f, true};
  rootsInDrawOrder(*runtime_, rootOrder_);
  for (const Node* root : rootOrder_) {
    const Canvas* canvas = root->getComponent<Canvas>();
    // A root without a canvas is noted with order 0, the value upToDate() compares it with.
    roots_.push_back({root, canvas, canvas ? canvas->sortingOrder : 0, root->rect().localMatrix()});
    builder.collect(*root, top);
  }
  built_ = true;
  ++generation_;
}

std::vector<UiTree::Item> UiTree::drawList(const Runtime& runtime) {
  std::vector<Item> items;
  // With no cache nothing is noted for later, and the caller owns the list.
  Builder builder(items, nullptr);
  const Inherited top{Mat4::identity(), 1.0f, true};
  std::vector<Node*> roots;
  rootsInDrawOrder(runtime, roots);
  for (const Node* root : roots) builder.collect(*root, top);
  return items;
}

}  // namespace engine
