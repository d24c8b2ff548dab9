#pragma once

#include <vector>

#include "engine/core/Math.h"

// The path a stroke's pen follows: a smooth curve through its points (a
// centripetal Catmull-Rom spline, which neither overshoots into loops nor
// cusps), sharp where a point is given twice in a row, kept as a fine polyline
// so that it can be walked by distance. Points are in the units the path is
// used in (a unit box distorts distances, so map the points first).
class StrokePath {
 public:
  explicit StrokePath(const std::vector<engine::Vec2>& points);

  // A single point (a dot) has length 0.
  float length() const { return lengths_.back(); }
  engine::Vec2 start() const { return polyline_.front(); }
  engine::Vec2 end() const { return polyline_.back(); }
  // The point DISTANCE along the path, clamped to its ends.
  engine::Vec2 at(float distance) const;
  // The unit direction of travel there; (1, 0) for a dot.
  engine::Vec2 directionAt(float distance) const;
  // Distances from the start at which to place things about SPACING apart:
  // both ends, and evenly between them. A dot gives the single distance 0.
  std::vector<float> stations(float spacing) const;

  const std::vector<engine::Vec2>& polyline() const { return polyline_; }

 private:
  void addPiece(const std::vector<engine::Vec2>& piece);
  size_t segmentAt(float distance) const;

  std::vector<engine::Vec2> polyline_;
  std::vector<float> lengths_;  // distance from the start to each polyline point
};
