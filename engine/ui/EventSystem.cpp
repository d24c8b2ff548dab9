#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

template <class Handler>
bool hasHandler(const Node& node) {
  for (const auto& component : node.components())
    if (component->alive() && component->enabled() && dynamic_cast<Handler*>(component.get()))
      return true;
  return false;
}

// The nearest node, from NODE upwards, with an active handler of the kind.
template <class Handler>
Node* handlerNode(Node* node) {
  for (; node; node = node->parent())
    if (node->alive() && node->activeInHierarchy() && hasHandler<Handler>(*node)) return node;
  return nullptr;
}

template <class Handler, class Call>
void send(Runtime& runtime, Node* node, const char* hook, Call call) {
  if (!node || !node->alive()) return;
  std::vector<Ref<Component>> components;
  for (const auto& component : node->components()) components.push_back(Ref(component.get()));
  for (auto& ref : components) {
    Component* component = ref.get();
    if (!component || !component->enabled()) continue;
    if (auto* handler = dynamic_cast<Handler*>(component))
      runtime.safeCall(component, hook, [&] { call(*handler); });
  }
}

bool contains(const std::vector<Ref<Node>>& chain, const Node* node) {
  return std::any_of(chain.begin(), chain.end(), [&](auto& r) { return r.raw() == node; });
}

}  // namespace

Graphic* EventSystem::raycast(const Runtime& runtime, Vec2 point) {
  return raycast(UiTree::drawList(runtime), point);
}

Graphic* EventSystem::raycast(const std::vector<UiTree::Item>& items, Vec2 point) {
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->raycastsAllowed && quadContains(it->corners, point) && it->graphic->raycastTarget)
      return it->graphic;
  return nullptr;
}

void EventSystem::onFrame(Runtime& runtime) {
  const InputState& input = runtime.input();
  Graphic* hitGraphic = raycast(UiTree::of(runtime).items(), input.pointer);
  Node* hit = hitGraphic ? &hitGraphic->node() : nullptr;
  PointerEventData event{input.pointer, pressPosition_};

  updateHover(runtime, hit, event);

  if (input.pressed) {
    pressPosition_ = event.pressPosition = input.pointer;
    pressNode_ = handlerNode<PointerDownHandler>(hit);
    clickNode_ = handlerNode<PointerClickHandler>(hit);
    send<PointerDownHandler>(runtime, pressNode_.get(), "onPointerDown",
                             [&](PointerDownHandler& h) { h.onPointerDown(event); });
  }
  if (input.released) {
    send<PointerUpHandler>(runtime, handlerNode<PointerUpHandler>(pressNode_.get()), "onPointerUp",
                           [&](PointerUpHandler& h) { h.onPointerUp(event); });
    Node* releaseClick = handlerNode<PointerClickHandler>(hit);
    if (releaseClick && clickNode_ && releaseClick == clickNode_.get())
      send<PointerClickHandler>(runtime, releaseClick, "onPointerClick",
                                [&](PointerClickHandler& h) { h.onPointerClick(event); });
    pressNode_ = nullptr;
    clickNode_ = nullptr;
  }
}

void EventSystem::updateHover(Runtime& runtime, Node* hit, const PointerEventData& event) {
  // The same node hit in the same tree: the same chain, and nothing to send.
  if (hit == hoveredHit_ && runtime.treeVersion() == hoveredTreeVersion_) return;
  hoveredHit_ = hit;
  hoveredTreeVersion_ = runtime.treeVersion();
  chain_.clear();
  for (Node* node = hit; node; node = node->parent()) chain_.push_back(Ref(node));
  for (auto& old : hovered_)
    if (old && !contains(chain_, old.get()))
      send<PointerExitHandler>(runtime, old.get(), "onPointerExit",
                               [&](PointerExitHandler& h) { h.onPointerExit(event); });
  for (auto& now : chain_)
    if (now && !contains(hovered_, now.get()))
      send<PointerEnterHandler>(runtime, now.get(), "onPointerEnter",
                                [&](PointerEnterHandler& h) { h.onPointerEnter(event); });
  hovered_.swap(chain_);
}

void EventSystem::onSceneUnload(Runtime&) {
  hovered_.clear();
  hoveredHit_ = nullptr;
  pressNode_ = nullptr;
  clickNode_ = nullptr;
}

}  // namespace engine
