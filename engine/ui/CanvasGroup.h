#pragma once

#include "engine/core/Component.h"

namespace engine {

// Multiplies the alpha of its subtree; can also stop the subtree taking the
// pointer or being interactable.
class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  CanvasGroup() { addTrait(kCanvasGroup); }
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;

  void visitFields(FieldVisitor& visitor) override;

  // The product of every group's alpha from the node up to its root.
  static float effectiveAlpha(const Node& node);
  static bool raycastsAllowed(const Node& node);
  static bool interactableAt(const Node& node);
};

}  // namespace engine
