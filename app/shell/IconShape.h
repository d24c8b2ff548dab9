#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Texture;
}

// A flat shape in the unit square, y up, told by whether a point lies inside
// it. The app's icons are built from a few of these and drawn at any size, so
// no picture has to be fetched or shipped.
class IconShape {
 public:
  using Inside = std::function<bool(engine::Vec2)>;

  // A box the shape keeps within, a little wider than it for rounding; a point
  // outside it is outside the shape without asking, which is most of the
  // points a drawing asks about.
  struct Bounds {
    engine::Vec2 min, max;
    bool holds(engine::Vec2 p) const {
      return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    static Bounds everywhere();
  };

  explicit IconShape(Inside inside, Bounds bounds = Bounds::everywhere())
      : inside_(std::move(inside)), bounds_(bounds) {}

  bool contains(engine::Vec2 point) const { return bounds_.holds(point) && inside_(point); }
  const Bounds& bounds() const { return bounds_; }

  // The shape with no point in it, to build others from.
  static IconShape nothing();
  // A box from MIN to MAX, its corners rounded by RADIUS.
  static IconShape box(engine::Vec2 min, engine::Vec2 max, float radius = 0);
  static IconShape disc(engine::Vec2 centre, float radius);
  static IconShape ring(engine::Vec2 centre, float inner, float outer);
  // A stroke from A to B, HALFWIDTH either side, with round ends.
  static IconShape line(engine::Vec2 a, engine::Vec2 b, float halfWidth);
  // Any simple polygon, convex or not.
  static IconShape polygon(std::vector<engine::Vec2> corners);
  // A five-pointed star, a point upwards.
  static IconShape star(engine::Vec2 centre, float outer, float inner);

  IconShape operator|(const IconShape& other) const;  // in either
  IconShape operator-(const IconShape& other) const;  // in this, not in OTHER
  IconShape operator&(const IconShape& other) const;  // in both
  // Turned DEGREES anticlockwise about CENTRE.
  IconShape rotated(float degrees, engine::Vec2 centre = {0.5f, 0.5f}) const;

  // White where the shape is and clear elsewhere, PIXELS square, its edges
  // smoothed by sampling each pixel several times; tint it with an Image's colour.
  std::shared_ptr<engine::Texture> draw(int pixels) const;

 private:
  Inside inside_;
  Bounds bounds_;
};
