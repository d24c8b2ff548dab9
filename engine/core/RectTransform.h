#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ScreenRoot;

// The layout rectangle every node carries. Units are the parent's local units;
// under a screen-space canvas, world coordinates are screen pixels with the
// origin at the lower left and y up. Rotations are Euler angles in degrees,
// applied Z, then X, then Y (see Mat4::rotationEuler).
class RectTransform : public ComponentOf<RectTransform> {
 public:
  struct Rect {
    float x, y, width, height;  // lower-left corner relative to the pivot, and size
  };

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec3 localScale{1, 1, 1};
  Vec3 localEulerAngles{0, 0, 0};
  float localZ = 0;

  RectTransform() = default;
  RectTransform(const RectTransform& other);

  Vec2 size() const;
  Rect rect() const;
  Vec3 localPosition() const;
  void setLocalPosition(Vec3 position);

  Mat4 localMatrix() const;
  Mat4 worldMatrix() const;
  // Sets the local values so that the world transform becomes WORLD (scale signs
  // and shear are not kept).
  void setWorldMatrix(const Mat4& world);

  // Lower-left, upper-left, upper-right, lower-right.
  std::array<Vec3, 4> worldCorners() const;
  Vec3 worldPosition() const;
  Vec3 worldEulerAngles() const;
  void setWorldEulerAngles(Vec3 degrees);
  // Whether a screen point lies inside the rectangle as drawn (projected onto the
  // screen); an edge-on rectangle contains nothing.
  bool containsScreenPoint(Vec2 point) const;
  // The same with a world matrix already worked out.
  bool containsScreenPoint(Vec2 point, const Mat4& world) const;
  std::array<Vec3, 4> worldCorners(const Mat4& world) const;
  // The corners of a rectangle in a rect's local units (a fitted picture, a label).
  static std::array<Vec3, 4> worldCorners(const Rect& local, const Mat4& world);

  // Builder shortcuts.
  RectTransform& stretch(float inset = 0);
  RectTransform& place(Vec2 anchor, Vec2 position, Vec2 size);

  void visitFields(FieldVisitor& visitor) override;

 private:
  friend class ScreenRoot;
  Mat4 parentWorldMatrix() const;
  Vec2 parentSize() const;
  Vec2 parentMin() const;

  // A screen root on this node (the UI's canvas) drives the rect from the screen
  // while the node is a root; a handle, so destroying it leaves nothing dangling.
  Ref<ScreenRoot> screenRoot_;
};

}  // namespace engine
