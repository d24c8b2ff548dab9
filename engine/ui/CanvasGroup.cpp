/*
 * Answers what the groups above a node mean for it, by one walk from the node to its root. Alpha
 * multiplies over all enabled groups, while the two yes-or-no questions end at the first group
 * that says no.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {
// Calls fn for every enabled group from the node up to its root; stops when fn returns false.
template <class Fn>
void forEachGroupUp(const Node& node, Fn fn) {
  for (const Node* n = &node; n; n = n->parent())
    for (const auto& component : n->components())
      if (component->hasTrait(Component::kCanvasGroup) && component->alive() &&
          component->enabled() && !fn(static_cast<const CanvasGroup&>(*component)))
        return;
}
}  // namespace

void CanvasGroup::visitFields(FieldVisitor& visitor) {
  visitor.field("alpha", alpha);
  visitor.field("blocksRaycasts", blocksRaycasts);
  visitor.field("interactable", interactable);
}

float CanvasGroup::effectiveAlpha(const Node& node) {
  float alpha = 1;
  forEachGroupUp(node, [&](const CanvasGroup& group) {
    // Two nested groups at 0.5 give 0.25.
    alpha *= group.alpha;
    return true;
  });
  return alpha;
}

bool CanvasGroup::raycastsAllowed(const Node& node) {
  bool allowed = true;
  // The single = is an assignment: it keeps the answer for the return and also tells the walk
  // whether to go on. With no group the answer stays true.
  forEachGroupUp(node, [&](const CanvasGroup& group) { return allowed = group.blocksRaycasts; });
  return allowed;
}

bool CanvasGroup::interactableAt(const Node& node) {
  bool interactable = true;
  forEachGroupUp(node, [&](const CanvasGroup& group) { return interactable = group.interactable; });
  return interactable;
}

}  // namespace engine
