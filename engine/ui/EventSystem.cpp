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

// A drawn rect in its own terms: a screen point's place across it (u, from its
// left edge) and up it (v, from its bottom edge), 0 to 1 inside. The UI is
// projected orthographically, so every rect is drawn as a parallelogram.
struct RectFrame {
  Vec2 origin, across, up;
  float area;

  explicit RectFrame(const std::array<Vec2, 4>& corners)
      : origin(corners[0]),
        across(corners[3] - corners[0]),
        up(corners[1] - corners[0]),
        area(cross(across, up)) {}

  // Edge-on, it covers nothing.
  bool flat() const { return std::fabs(area) < 1e-3f; }
  Vec2 local(Vec2 point) const {
    const Vec2 d = point - origin;
    return {cross(d, up) / area, cross(across, d) / area};
  }
};

// Whether POINT lies inside the graphic's shape as drawn.
bool containsPoint(const UiTree::Item& item, Vec2 point) {
  if (item.graphic->raycastShape == Graphic::RaycastShape::Rect)
    return quadContains(item.corners, point);
  const RectFrame frame(item.corners);
  if (frame.flat()) return false;
  const Vec2 local = frame.local(point);
  const Vec2 fromCentre{2 * local.x - 1, 2 * local.y - 1};
  return dot(fromCentre, fromCentre) <= 1;
}

// Adds to OUT every t after AFTER and before 1 at which the segment from FROM
// to TO crosses the edge of the item's shape. In the rect's own terms the
// segment is still a segment (from + t * way), and the edges are the lines
// u = 0, u = 1, v = 0, v = 1, or the circle of radius 1/2 about the middle.
void addCrossings(const UiTree::Item& item, Vec2 from, Vec2 to, float after,
                  std::vector<float>& out) {
  float minX = item.corners[0].x, maxX = minX, minY = item.corners[0].y, maxY = minY;
  for (const Vec2& corner : item.corners) {
    minX = std::min(minX, corner.x);
    maxX = std::max(maxX, corner.x);
    minY = std::min(minY, corner.y);
    maxY = std::max(maxY, corner.y);
  }
  if (std::max(from.x, to.x) < minX || std::min(from.x, to.x) > maxX ||
      std::max(from.y, to.y) < minY || std::min(from.y, to.y) > maxY)
    return;
  const RectFrame frame(item.corners);
  if (frame.flat()) return;
  const Vec2 start = frame.local(from);
  const Vec2 way = frame.local(to) - start;
  const auto keep = [&](float t) {
    if (t > after && t < 1) out.push_back(t);
  };
  if (item.graphic->raycastShape == Graphic::RaycastShape::Ellipse) {
    const Vec2 c = start - Vec2{0.5f, 0.5f};
    const float a = dot(way, way), b = 2 * dot(c, way), rest = dot(c, c) - 0.25f;
    const float discriminant = b * b - 4 * a * rest;
    if (a <= 0 || discriminant < 0) return;
    const float root = std::sqrt(discriminant);
    keep((-b - root) / (2 * a));
    keep((-b + root) / (2 * a));
    return;
  }
  for (const float edge : {0.0f, 1.0f}) {
    if (way.x != 0) keep((edge - start.x) / way.x);
    if (way.y != 0) keep((edge - start.y) / way.y);
  }
}

}  // namespace

Graphic* EventSystem::raycast(const Runtime& runtime, Vec2 point) {
  return raycast(UiTree::drawList(runtime), point);
}

Graphic* EventSystem::raycast(const std::vector<UiTree::Item>& items, Vec2 point) {
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->raycastsAllowed && it->graphic->raycastTarget && containsPoint(*it, point))
      return it->graphic;
  return nullptr;
}

void EventSystem::onFrame(Runtime& runtime) {
  const InputState& input = runtime.input();
  if (input.pointerEvents.empty()) {
    // A still pointer: what lies under it may have changed all the same.
    pointer_ = input.pointer;
    held_ = input.held;
    hoverAt(runtime, pointer_, held_);
    return;
  }
  for (const InputEvent& event : input.pointerEvents) {
    if (held_) sweep(runtime, pointer_, event.position);
    else hoverAt(runtime, event.position, false);
    pointer_ = event.position;
    if (event.kind == InputEvent::Kind::Press) {
      held_ = true;
      pressAt(runtime, event.position);
    } else if (event.kind == InputEvent::Kind::Release) {
      held_ = false;
      releaseAt(runtime, event.position);
    }
  }
}

void EventSystem::hoverAt(Runtime& runtime, Vec2 point, bool held) {
  Graphic* hit = raycast(UiTree::of(runtime).items(), point);
  updateHover(runtime, hit ? &hit->node() : nullptr, {point, pressPosition_, held});
}

void EventSystem::sweep(Runtime& runtime, Vec2 from, Vec2 to) {
  // Between two crossings of shape edges the topmost hit stays the same, so
  // one look halfway between each pair does. A handler that changes the tree
  // makes the rest of the way worked out again; a tree changing at every step
  // gets this many goes before the pointer jumps to its end.
  constexpr int kMostRestarts = 64;
  float done = 0;
  for (int restart = 0; restart < kMostRestarts; ++restart) {
    const uint64_t version = runtime.treeVersion();
    crossings_.clear();
    for (const UiTree::Item& item : UiTree::of(runtime).items())
      if (item.raycastsAllowed && item.graphic->raycastTarget)
        addCrossings(item, from, to, done, crossings_);
    std::sort(crossings_.begin(), crossings_.end());
    crossings_.push_back(1);
    bool changed = false;
    for (const float next : crossings_) {
      if (next <= done) continue;
      const float middle = (done + next) / 2;
      hoverAt(runtime, lerp(from, to, middle), true);
      done = next;
      if (runtime.treeVersion() != version) {
        done = middle;
        changed = true;
        break;
      }
    }
    if (!changed) break;
  }
  hoverAt(runtime, to, true);
}

void EventSystem::pressAt(Runtime& runtime, Vec2 point) {
  Graphic* hitGraphic = raycast(UiTree::of(runtime).items(), point);
  Node* hit = hitGraphic ? &hitGraphic->node() : nullptr;
  pressPosition_ = point;
  const PointerEventData event{point, point, true};
  pressNode_ = handlerNode<PointerDownHandler>(hit);
  clickNode_ = handlerNode<PointerClickHandler>(hit);
  send<PointerDownHandler>(runtime, pressNode_.get(), "onPointerDown",
                           [&](PointerDownHandler& h) { h.onPointerDown(event); });
}

void EventSystem::releaseAt(Runtime& runtime, Vec2 point) {
  Graphic* hitGraphic = raycast(UiTree::of(runtime).items(), point);
  Node* hit = hitGraphic ? &hitGraphic->node() : nullptr;
  const PointerEventData event{point, pressPosition_, false};
  send<PointerUpHandler>(runtime, handlerNode<PointerUpHandler>(pressNode_.get()), "onPointerUp",
                         [&](PointerUpHandler& h) { h.onPointerUp(event); });
  Node* releaseClick = handlerNode<PointerClickHandler>(hit);
  if (releaseClick && clickNode_ && releaseClick == clickNode_.get())
    send<PointerClickHandler>(runtime, releaseClick, "onPointerClick",
                              [&](PointerClickHandler& h) { h.onPointerClick(event); });
  pressNode_ = nullptr;
  clickNode_ = nullptr;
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
