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

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Whether POINT lies inside the quad as drawn; an edge-on quad contains nothing.
bool containsPoint(const std::array<Vec2, 4>& quad, Vec2 point) {
  const float area = cross(quad[2] - quad[0], quad[3] - quad[1]);
  if (std::fabs(area) < 1e-3f) return false;
  const float orientation = area > 0 ? 1.0f : -1.0f;
  for (int i = 0; i < 4; ++i) {
    const Vec2 edge = quad[(i + 1) % 4] - quad[i];
    if (cross(edge, point - quad[i]) * orientation < 0) return false;
  }
  return true;
}

}  // namespace

Graphic* EventSystem::raycast(const Runtime& runtime, Vec2 point) {
  return raycast(UiTree::drawList(runtime), point);
}

Graphic* EventSystem::raycast(const std::vector<UiTree::Item>& items, Vec2 point) {
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->raycastsAllowed && containsPoint(it->corners, point) && it->graphic->raycastTarget)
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
