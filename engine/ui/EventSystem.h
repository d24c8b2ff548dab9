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
//
// The frame's pointer events are taken one by one, in the order they came, so
// a press and release within one frame is a tap like any other. While the
// pointer is held, the way from each point to the next is swept: every graphic
// it crosses is entered and left in turn, as it would be at any frame rate, so
// a fast swipe reaches each thing on its way. A handler that changes the tree
// (shows the next target) is seen by the rest of the sweep.
class EventSystem : public FrameSystem {
 public:
  void onFrame(Runtime& runtime) override;
  void onSceneUnload(Runtime& runtime) override;

  // The topmost raycast target under a screen point, or nullptr.
  static Graphic* raycast(const Runtime& runtime, Vec2 point);
  static Graphic* raycast(const std::vector<UiTree::Item>& drawList, Vec2 point);

 private:
  // The hover at one point of the pointer's path.
  void hoverAt(Runtime& runtime, Vec2 point, bool held);
  void sweep(Runtime& runtime, Vec2 from, Vec2 to);
  void pressAt(Runtime& runtime, Vec2 point);
  void releaseAt(Runtime& runtime, Vec2 point);
  void updateHover(Runtime& runtime, Node* hit, const PointerEventData& event);

  std::vector<Ref<Node>> hovered_;  // the node under the pointer and its parents
  std::vector<Ref<Node>> chain_;    // kept between frames, so hovering allocates nothing
  std::vector<float> crossings_;    // the same for the sweep's stops
  Ref<Node> pressNode_;
  Ref<Node> clickNode_;
  Vec2 pressPosition_;
  // Where the last event left the pointer, and whether it was down.
  Vec2 pointer_;
  bool held_ = false;
  // The hover chain stands while neither the node hit nor the tree changes.
  Node* hoveredHit_ = nullptr;
  uint64_t hoveredTreeVersion_ = 0;
};

}  // namespace engine
