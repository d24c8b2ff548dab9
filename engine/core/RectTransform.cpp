/*
 * Turns anchors, pivot and offsets into sizes, positions and matrices. Nothing derived is stored:
 * each query climbs through the parents up to the root, so a changed field takes effect at the
 * next call, and callers with many queries do well to reuse a world matrix. At the root, the
 * screen size replaces the parent's size, and a ScreenRoot there takes over size, position and
 * scale. The setters work backwards, solving for the local fields that give the wanted result.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/Runtime.h"
#include "engine/core/ScreenRoot.h"

namespace engine {

namespace {
Vec2 screenSize(const Node& node) {
  Runtime* runtime = Runtime::of(node);
  // Nodes outside a runtime still need a root size to lay out against, so a fixed one is used.
  if (!runtime) return {1080, 1920};
  return {static_cast<float>(runtime->screenWidth()), static_cast<float>(runtime->screenHeight())};
}

// A screen root counts only on a node without a parent; below another node the normal anchor rules
// apply.
const ScreenRoot* screenRootOf(const RectTransform& rect, const Ref<ScreenRoot>& root) {
  return rect.node().parent() ? nullptr : root.get();
}
}  // namespace

// Fields are copied by hand, so a new layout field must be added here or copies lose it.
// screenRoot_ is left out, and a copy does not take over the source's.
RectTransform::RectTransform(const RectTransform& other)
    : ComponentOf(other),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      anchoredPosition(other.anchoredPosition),
      sizeDelta(other.sizeDelta),
      localScale(other.localScale),
      localEulerAngles(other.localEulerAngles),
      localZ(other.localZ) {}

Vec2 RectTransform::parentSize() const {
  const Node* parent = node().parent();
  return parent ? parent->rect().size() : screenSize(node());
}

Vec2 RectTransform::parentMin() const {
  const Node* parent = node().parent();
  if (!parent) return {0, 0};
  const Vec2 size = parent->rect().size();
  // The origin of a node's space is its pivot, so the minimum corner is offset by it: a 200 by 100
  // parent with its pivot at 0.5 gives (-100, -50).
  return {-parent->rect().pivot.x * size.x, -parent->rect().pivot.y * size.y};
}

Vec2 RectTransform::size() const {
  if (const ScreenRoot* root = screenRootOf(*this, screenRoot_)) {
    const float scale = root->scaleFactor();
    const Vec2 screen = screenSize(node());
    // localMatrix multiplies by the same factor, so the rect covers the screen again: 1080 pixels
    // at scale 2 are 540 units. The factor must not be zero.
    return {screen.x / scale, screen.y / scale};
  }
  const Vec2 parent = parentSize();
  // The anchors take a share of the parent and sizeDelta adds to it: a width of 1000 with anchors
  // 0.25 and 0.75 and a delta of -20 gives 480.
  return {parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
          parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

RectTransform::Rect RectTransform::rect() const {
  const Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec3 RectTransform::localPosition() const {
  if (screenRootOf(*this, screenRoot_)) {
    const Vec2 screen = screenSize(node());
    return {screen.x * pivot.x, screen.y * pivot.y, 0};
  }
  const Vec2 parent = parentSize();
  const Vec2 min = parentMin();
  // The pivot picks the reference point between the anchors. With a minimum of -100, a parent
  // width of 200, both anchors at 1 and an offset of -10, x is -100 + 200 - 10 = 90.
  const float x = min.x + parent.x * lerp(anchorMin.x, anchorMax.x, pivot.x) + anchoredPosition.x;
  const float y = min.y + parent.y * lerp(anchorMin.y, anchorMax.y, pivot.y) + anchoredPosition.y;
  return {x, y, localZ};
}

void RectTransform::setLocalPosition(Vec3 position) {
  const Vec3 current = localPosition();
  // Shifting by the difference avoids inverting the anchor formula: going from 90 to 50 takes 40
  // off the offset, whatever the anchors are.
  anchoredPosition.x += position.x - current.x;
  anchoredPosition.y += position.y - current.y;
  localZ = position.z;
}

Mat4 RectTransform::localMatrix() const {
  if (const ScreenRoot* root = screenRootOf(*this, screenRoot_)) {
    const float scale = root->scaleFactor();
    // Rotation, localScale and localZ have no effect on a screen root.
    return Mat4::translation(localPosition()) * Mat4::scale({scale, scale, 1});
  }
  return Mat4::trs(localPosition(), localEulerAngles, localScale);
}

Mat4 RectTransform::parentWorldMatrix() const {
  const Node* parent = node().parent();
  return parent ? parent->rect().worldMatrix() : Mat4::identity();
}

Mat4 RectTransform::worldMatrix() const {
  const Node* parent = node().parent();
  return parent ? parent->rect().worldMatrix() * localMatrix() : localMatrix();
}

void RectTransform::setWorldMatrix(const Mat4& world) {
  // Since world = parent * local, the parent's inverse gives local. It should be a rotation times
  // a scale, as shear has no field to hold it. Anchors and sizeDelta stay, so a stretched rect
  // still takes its size from its parent.
  const Mat4 local = parentWorldMatrix().inverseAffine() * world;
  localScale = local.scalePart();
  localEulerAngles = local.eulerDegrees();
  setLocalPosition(local.translationPart());
}

std::array<Vec3, 4> RectTransform::worldCorners() const { return worldCorners(worldMatrix()); }

std::array<Vec3, 4> RectTransform::worldCorners(const Mat4& world) const {
  return worldCorners(rect(), world);
}

std::array<Vec3, 4> RectTransform::worldCorners(const Rect& r, const Mat4& world) {
  // The corners go round the rect in order, as quadContains requires.
  return {world.transformPoint({r.x, r.y, 0}), world.transformPoint({r.x, r.y + r.height, 0}),
          world.transformPoint({r.x + r.width, r.y + r.height, 0}),
          world.transformPoint({r.x + r.width, r.y, 0})};
}

Vec3 RectTransform::worldPosition() const { return worldMatrix().translationPart(); }

Vec3 RectTransform::worldEulerAngles() const { return worldMatrix().eulerDegrees(); }

void RectTransform::setWorldEulerAngles(Vec3 degrees) {
  // Rebuilding the parent's matrix from its angles alone removes scale and translation, leaving a
  // pure rotation to invert.
  const Mat4 parentRotation = Mat4::rotationEuler(parentWorldMatrix().eulerDegrees());
  const Mat4 local = parentRotation.inverseAffine() * Mat4::rotationEuler(degrees);
  localEulerAngles = local.eulerDegrees();
}

bool RectTransform::containsScreenPoint(Vec2 point) const {
  return containsScreenPoint(point, worldMatrix());
}

bool RectTransform::containsScreenPoint(Vec2 point, const Mat4& world) const {
  const auto corners = worldCorners(world);
  // Depth is dropped, so the test uses world x and y directly as screen coordinates. A rect turned
  // edge-on collapses and is never hit.
  return quadContains({corners[0].xy(), corners[1].xy(), corners[2].xy(), corners[3].xy()}, point);
}

RectTransform& RectTransform::stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  // With the pivot at 0.5, an inset of 20 in a parent 200 wide gives a width of 160, with 20 free
  // on each side.
  sizeDelta = {-2 * inset, -2 * inset};
  return *this;
}

RectTransform& RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
  // Equal anchors take no share of the parent's size, which makes sizeDelta the size itself.
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  return *this;
}

void RectTransform::visitFields(FieldVisitor& visitor) {
  visitor.field("anchorMin", anchorMin);
  visitor.field("anchorMax", anchorMax);
  visitor.field("pivot", pivot);
  visitor.field("anchoredPosition", anchoredPosition);
  visitor.field("sizeDelta", sizeDelta);
}

}  // namespace engine
