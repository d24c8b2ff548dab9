#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Node;
class RectTransform;

// The order in which the UI is drawn, and so picked from the top down: roots by
// their canvas's sorting order (then tree order), nodes in tree order within.
//
// Each runtime keeps one list (UiTree::of), shared by pointer events and the
// renderer, and builds it again only when something it was built from changed:
// the runtime's tree version (the tree's shape), the screen size, a root's
// canvas, the values of a rect or a canvas group it passed through, or how a
// graphic takes the pointer (its raycast target flag and shape). Rects
// are plain structs that code assigns directly, so instead of setters there is
// a copy of each rect's fields, compared with the rect each time the list is
// asked for: a few dozen bytes a node, where a rebuild multiplies matrices.
class UiTree : public FrameSystem {
 public:
  // A graphic with what drawing or picking it needs, worked out top-down once.
  struct Item {
    Graphic* graphic;
    Mat4 world;  // the node's world matrix
    std::array<Vec2, 4>
        corners;  // its rect on the screen: lower-left, upper-left, upper-right, lower-right
    float alpha;  // canvas-group alpha from the root down
    bool raycastsAllowed;  // no group above turns raycasts off
    // How the graphic took the pointer when the list was built.
    bool raycastTarget;
    Graphic::RaycastShape raycastShape;
  };

  // The runtime's list, made on first use.
  static UiTree& of(Runtime& runtime);

  // Enabled graphics on active nodes, bottom first, up to date.
  const std::vector<Item>& items();
  // Moves on whenever items() was built again, so users may keep what they work out from it.
  uint64_t generation() const { return generation_; }
  // The generation of the list as it is now, built again first if it must be.
  uint64_t upToDateGeneration() {
    items();
    return generation_;
  }

  // A list built afresh, without a cache (tests, tools).
  static std::vector<Item> drawList(const Runtime& runtime);

  void onFrame(Runtime&) override {}

 private:
  // The fields of a rect that its matrix and size come from.
  struct RectValues {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec3 localScale, localEulerAngles;
    float localZ;
    static RectValues of(const RectTransform& rect);
    // Bit for bit, so a NaN that stays a NaN counts as unchanged.
    bool sameAs(const RectTransform& rect) const;
  };
  struct SeenRect {
    const RectTransform* rect;
    RectValues values;
  };
  struct SeenGroup {
    const CanvasGroup* group;
    float alpha;
    bool blocksRaycasts;
  };
  struct SeenRoot {
    const Node* root;
    const Canvas* canvas;
    int sortingOrder;
    Mat4 local;  // covers the canvas's scale factor and the screen
  };
  struct Inherited {
    Mat4 world;
    float alpha;
    bool raycasts;
  };
  class Builder;

  bool upToDate() const;
  void rebuild();

  Runtime* runtime_ = nullptr;
  std::vector<Item> items_;
  std::vector<SeenRect> rects_;
  std::vector<SeenGroup> groups_;
  std::vector<SeenRoot> roots_;
  std::vector<Node*> rootOrder_;
  uint64_t treeVersion_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
  bool built_ = false;
  uint64_t generation_ = 0;
};

}  // namespace engine
