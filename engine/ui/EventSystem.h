#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTree.h"

namespace engine {

class Graphic;

// Turns the sampled pointer into UI events each frame: enter and exit as the
// pointer moves over graphics (pressed or not), down on a press, up to the node
// that took the press, and a click when press and release land on the same
// click handler.
class EventSystem : public FrameSystem {
 public:
  void onFrame(Runtime& runtime) override;
  void onSceneUnload(Runtime& runtime) override;

  // The topmost raycast target under a screen point, or nullptr.
  static Graphic* raycast(const Runtime& runtime, Vec2 point);
  static Graphic* raycast(const std::vector<UiTree::Item>& drawList, Vec2 point);

 private:
  void updateHover(Runtime& runtime, Node* hit, const PointerEventData& event);

  std::vector<Ref<Node>> hovered_;  // the node under the pointer and its parents
  std::vector<Ref<Node>> chain_;    // kept between frames, so hovering allocates nothing
  Ref<Node> pressNode_;
  Ref<Node> clickNode_;
  Vec2 pressPosition_;
  // The last raycast, which stands while the pointer stays put and the draw
  // list is the one it was made on.
  Graphic* lastHit_ = nullptr;
  Vec2 hitPoint_;
  uint64_t hitGeneration_ = 0;
  bool hasHit_ = false;
  // The hover chain stands while neither the node hit nor the tree changes.
  Node* hoveredHit_ = nullptr;
  uint64_t hoveredTreeVersion_ = 0;
};

}  // namespace engine
