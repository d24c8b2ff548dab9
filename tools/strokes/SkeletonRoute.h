#pragma once

#include <vector>

#include "tools/strokes/StrokeCheck.h"
#include "engine/core/Math.h"

// An authoring aid: turns rough waypoints into points that lie on a glyph's
// skeleton, by following the skeleton from each waypoint to the next (the
// shortest way along its cells) and keeping a point every SPACING units.
class SkeletonRoute {
 public:
  explicit SkeletonRoute(const StrokeCheck::Part& part);

  // WAYPOINTS and the result in the glyph's unit box. A waypoint given twice
  // stays a corner; a single waypoint (a dot) moves to the nearest cell.
  std::vector<engine::Vec2> follow(const std::vector<engine::Vec2>& waypoints, float spacing) const;

  // The skeleton's landmarks, in the unit box: its ends and forks, one piece
  // of ink after another, to write waypoints by.
  struct Piece {
    engine::Vec2 centre;  // of the piece's skeleton
    std::vector<engine::Vec2> ends, forks;
  };
  std::vector<Piece> landmarks() const;

 private:
  int nearestCell(engine::Vec2 unit) const;
  // Cells from A to B along the skeleton; just the two when it does not join them.
  std::vector<int> path(int from, int to) const;
  engine::Vec2 unitOf(int cell) const;

  const StrokeCheck::Part& part_;
  std::vector<int> cells_;  // skeleton cells, as grid indices
};
