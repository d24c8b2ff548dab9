/*
 * Snaps rough waypoints to a glyph's skeleton and lists the skeleton's ends and forks. The
 * constructor collects the skeleton's cells as grid indices, and the other methods work on these.
 * For a route, follow finds the nearest cell to each waypoint, joins neighbours with path and
 * thins the cells to evenly spaced points. Positions go in and out in the unit box, but lengths
 * are measured after fromUnit, in the part's own units, because the unit box stretches a glyph
 * that is not square.
 */
#include "SkeletonRoute.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_map>

using engine::Vec2;

// The part is kept by reference and its ink read again in later calls, so both must outlive this
// object. An index is y * width + x, split again with % and /.
SkeletonRoute::SkeletonRoute(const StrokeCheck::Part& part) : part_(part) {
  const InkMap& thin = part.ink->skeleton;
  for (int y = 0; y < thin.height(); ++y)
    for (int x = 0; x < thin.width(); ++x)
      if (thin.at(x, y)) cells_.push_back(y * thin.width() + x);
}

// Gives the cell's centre, with the margin taken off so that the glyph itself spans 0 to 1. With a
// margin of 4 and a grid 108 wide, column 4 would give 0.005.
Vec2 SkeletonRoute::unitOf(int cell) const {
  const InkMap& thin = part_.ink->skeleton;
  const int margin = StrokeCheck::Ink::kMargin;
  return {(cell % thin.width() - margin + 0.5f) / (thin.width() - 2 * margin),
          (cell / thin.width() - margin + 0.5f) / (thin.height() - 2 * margin)};
}

// Tries all cells and keeps the first of equally near ones. It returns -1 without a skeleton,
// which is why follow checks for that first.
int SkeletonRoute::nearestCell(Vec2 unit) const {
  const Vec2 point = part_.fromUnit(unit);
  int best = -1;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const int cell : cells_) {
    const float d = (part_.fromUnit(unitOf(cell)) - point).length();
    if (d < bestDistance) bestDistance = d, best = cell;
  }
  return best;
}

// Dijkstra's search over the eight neighbours, with a straight step costing 1 and a diagonal one
// 1.4142, so that zigzags do not count as short cuts.
std::vector<int> SkeletonRoute::path(int from, int to) const {
  const InkMap& thin = part_.ink->skeleton;
  const int width = thin.width();
  std::unordered_map<int, float> cost{{from, 0}};
  std::unordered_map<int, int> previous;
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  open.push({0, from});
  while (!open.empty()) {
    const auto [c, cell] = open.top();
    open.pop();
    // The cheapest open cell comes out first, so once the goal comes out its cost is final.
    if (cell == to) break;
    // A cell is queued again when a cheaper way turns up; the older, dearer entry is skipped here.
    if (c > cost[cell]) continue;
    const int x = cell % width, y = cell / width;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dy == 0) || !thin.at(x + dx, y + dy)) continue;
        const int next = (y + dy) * width + (x + dx);
        const float step = dx != 0 && dy != 0 ? 1.4142f : 1;
        const auto known = cost.find(next);
        if (known != cost.end() && known->second <= c + step) continue;
        cost[next] = c + step;
        previous[next] = cell;
        open.push({c + step, next});
      }
  }
  // The goal has no predecessor when the skeleton does not reach it, and also when both cells are
  // the same. The pair returned then makes follow go straight across.
  if (!previous.count(to)) return {from, to};
  // The predecessors lead from the goal back to the start, so the cells are gathered in reverse
  // and turned round.
  std::vector<int> cells{to};
  while (cells.back() != from) cells.push_back(previous[cells.back()]);
  std::reverse(cells.begin(), cells.end());
  return cells;
}

std::vector<Vec2> SkeletonRoute::follow(const std::vector<Vec2>& waypoints, float spacing) const {
  // Without a skeleton there is nothing to snap to, and the waypoints come back unchanged.
  if (cells_.empty() || waypoints.empty()) return waypoints;
  if (waypoints.size() == 1) return {unitOf(nearestCell(waypoints.front()))};
  std::vector<Vec2> points{unitOf(nearestCell(waypoints.front()))};
  for (size_t w = 1; w < waypoints.size(); ++w) {
    if (waypoints[w] == waypoints[w - 1]) {
      // A corner: its point twice, never more.
      if (points.size() < 2 || points[points.size() - 2] != points.back())
        points.push_back(points.back());
      continue;
    }
    const std::vector<int> cells = path(nearestCell(waypoints[w - 1]), nearestCell(waypoints[w]));
    // Evenly spaced along this leg, ending on the waypoint itself.
    float length = 0;
    for (size_t i = 1; i < cells.size(); ++i)
      length += (part_.fromUnit(unitOf(cells[i])) - part_.fromUnit(unitOf(cells[i - 1]))).length();
    // The spacing is fitted to the leg: a length of 100 with spacing 30 rounds to 3 pieces, with
    // points near 33, 67 and at 100. A leg shorter than the spacing keeps its end point alone.
    const int pieces = std::max(1, static_cast<int>(std::lround(length / spacing)));
    float walked = 0;
    int emitted = 1;
    // The last cell is left out because it is added after the loop; including it could give the
    // point twice, which would read as a corner.
    for (size_t i = 1; i + 1 < cells.size(); ++i) {
      walked += (part_.fromUnit(unitOf(cells[i])) - part_.fromUnit(unitOf(cells[i - 1]))).length();
      if (emitted < pieces && walked >= length * emitted / pieces) {
        points.push_back(unitOf(cells[i]));
        ++emitted;
      }
    }
    points.push_back(unitOf(cells.back()));
  }
  return points;
}

// Flood-fills the skeleton piece by piece. Cells are tried from the bottom row up, so pieces come
// in the order of their lowest cells.
std::vector<SkeletonRoute::Piece> SkeletonRoute::landmarks() const {
  const InkMap& thin = part_.ink->skeleton;
  const int width = thin.width();
  std::unordered_map<int, int> pieceOf;
  std::vector<Piece> pieces;
  for (const int start : cells_) {
    if (pieceOf.count(start)) continue;
    const int id = static_cast<int>(pieces.size());
    Piece& piece = pieces.emplace_back();
    std::vector<int> stack{start}, members;
    pieceOf[start] = id;
    while (!stack.empty()) {
      const int cell = stack.back();
      stack.pop_back();
      members.push_back(cell);
      const int x = cell % width, y = cell / width;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dy == 0) || !thin.at(x + dx, y + dy)) continue;
          const int next = (y + dy) * width + (x + dx);
          // emplace both tests and marks the cell, so it goes on the stack once even when several
          // neighbours reach it.
          if (pieceOf.emplace(next, id).second) stack.push_back(next);
        }
      // Branches leaving the cell: the runs of skeleton round its eight neighbours.
      const bool ring[] = {thin.at(x, y + 1),     thin.at(x + 1, y + 1), thin.at(x + 1, y),
                           thin.at(x + 1, y - 1), thin.at(x, y - 1),     thin.at(x - 1, y - 1),
                           thin.at(x - 1, y),     thin.at(x - 1, y + 1)};
      int branches = 0;
      // Counts changes from paper to ink round the ring: one run means an end, two a passing line,
      // three or more a fork. A lone cell has none and is listed as neither.
      for (int i = 0; i < 8; ++i) branches += !ring[i] && ring[(i + 1) % 8] ? 1 : 0;
      const Vec2 unit = unitOf(cell);
      const auto near = [&](const std::vector<Vec2>& list) {
        return std::any_of(list.begin(), list.end(), [&](Vec2 p) {
          return (part_.fromUnit(p) - part_.fromUnit(unit)).length() < 6;
        });
      };
      if (branches == 1) piece.ends.push_back(unit);
      // Several cells at one junction can count as forks; those within 6 units of a fork already
      // listed are dropped.
      if (branches >= 3 && !near(piece.forks)) piece.forks.push_back(unit);
    }
    Vec2 sum;
    for (const int cell : members) sum = sum + unitOf(cell);
    piece.centre = sum * (1.0f / static_cast<float>(members.size()));
  }
  return pieces;
}
