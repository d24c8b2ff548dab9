/*
 * Tests the ink map on small drawn shapes: thinning, the distance to ink, and reading ink from a
 * sprite. Shapes are given as functions of x and y with y upwards, turned into text rows with the
 * top row first, and built into a map. A thinned shape is judged by its topology instead of cell
 * by cell: branches finds line ends, and pieces counts connected ink and the holes in it. The
 * distances are compared with a brute-force search over the known ink cells.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tools/strokes/InkMap.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

namespace {

// Branches leaving a cell of a skeleton: runs of cells round its eight neighbours.
int branches(const InkMap& map, int x, int y) {
  // The eight neighbours in order round the cell, starting at the one with the larger y. The order
  // matters: the count below compares each neighbour with the next one.
  const bool ring[] = {map.at(x, y + 1),     map.at(x + 1, y + 1), map.at(x + 1, y),
                       map.at(x + 1, y - 1), map.at(x, y - 1),     map.at(x - 1, y - 1),
                       map.at(x - 1, y),     map.at(x - 1, y + 1)};
  int count = 0;
  for (int i = 0; i < 8; ++i) count += !ring[i] && ring[(i + 1) % 8] ? 1 : 0;
  return count;
}

// Pieces of the cells that are (or are not) ink: 8-connected for ink,
// 4-connected for the paper between, as a thinned shape is read.
int pieces(const InkMap& map, bool ink) {
  std::vector<bool> seen(static_cast<size_t>(map.width()) * map.height(), false);
  int count = 0;
  for (int start = 0; start < map.width() * map.height(); ++start) {
    if (seen[start] || map.at(start % map.width(), start / map.width()) != ink) continue;
    ++count;
    std::vector<int> stack{start};
    // A cell is marked when it is pushed, not when it is popped, so no cell enters the stack
    // twice.
    seen[start] = true;
    while (!stack.empty()) {
      const int cell = stack.back();
      stack.pop_back();
      const int x = cell % map.width(), y = cell / map.width();
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          // Paper does not spread diagonally. If it did, it would leak through a diagonal line of
          // ink and a closed ring would show no hole.
          if ((dx == 0 && dy == 0) || (!ink && dx != 0 && dy != 0)) continue;
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= map.width() || ny >= map.height()) continue;
          const int next = ny * map.width() + nx;
          if (seen[next] || map.at(nx, ny) != ink) continue;
          seen[next] = true;
          stack.push_back(next);
        }
    }
  }
  return count;
}

// Draws the shape as text for fromRows. The pointers returned point into the strings of keep, so
// keep must outlive their use and stay unchanged.
std::vector<const char*> rows(int width, int height, bool (*inked)(int x, int y),
                              std::vector<std::string>& keep) {
  keep.clear();
  // Row 0 is the top of the picture and y grows upwards, so with a height of 12 row 0 holds y =
  // 11.
  for (int r = 0; r < height; ++r) {
    std::string row(width, '.');
    for (int x = 0; x < width; ++x)
      if (inked(x, height - 1 - r)) row[x] = '#';
    keep.push_back(row);
  }
  // The pointers are taken after the last row is added, because a growing vector moves its strings
  // and could leave earlier pointers dangling.
  std::vector<const char*> pointers;
  for (const std::string& row : keep) pointers.push_back(row.c_str());
  return pointers;
}

TEST(InkMapTest, ThinningLeavesOneCellWideLinesWithTheShapesEndsAndHoles) {
  struct Case {
    const char* name;
    int width, height;
    bool (*inked)(int x, int y);
    int ends, holes;
  };
  // The shapes stay two cells clear of the border, so the paper outside them is one connected
  // piece and the neighbours of an ink cell lie inside the map.
  const Case cases[] = {
      {"thick bar", 40, 12, [](int x, int y) { return x >= 2 && x < 38 && y >= 2 && y < 10; }, 2,
       0},
      {"square ring", 30, 30,
       [](int x, int y) {
         const bool outer = x >= 2 && x < 28 && y >= 2 && y < 28;
         const bool inner = x >= 9 && x < 21 && y >= 9 && y < 21;
         return outer && !inner;
       },
       0, 1},
      {"plus", 41, 41,
       [](int x, int y) {
         return (x >= 17 && x < 24 && y >= 2 && y < 39) || (y >= 17 && y < 24 && x >= 2 && x < 39);
       },
       4, 0},
      {"thick L", 30, 30,
       [](int x, int y) {
         return (x >= 2 && x < 9 && y >= 2 && y < 28) || (y >= 2 && y < 9 && x >= 2 && x < 28);
       },
       2, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> keep;
    const InkMap ink = InkMap::fromRows(rows(c.width, c.height, c.inked, keep));
    const InkMap skeleton = ink.thinned();
    int ends = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        if (!skeleton.at(x, y)) continue;
        EXPECT_TRUE(ink.at(x, y)) << c.name << " leaves its ink at " << x << ", " << y;
        // One cell wide: no block of four.
        EXPECT_FALSE(skeleton.at(x + 1, y) && skeleton.at(x, y + 1) && skeleton.at(x + 1, y + 1))
            << c.name << " at " << x << ", " << y;
        // One branch means the line stops here. A plus must give four such cells and a closed ring
        // none.
        ends += branches(skeleton, x, y) == 1 ? 1 : 0;
      }
    EXPECT_EQ(pieces(skeleton, true), 1) << c.name;
    // The paper round the shape is itself one piece, so the holes are the pieces less one: the
    // square ring has 2 pieces of paper and 1 hole.
    EXPECT_EQ(pieces(skeleton, false) - 1, c.holes) << c.name;
    EXPECT_EQ(ends, c.ends) << c.name;
  }
}

TEST(InkMapTest, DistancesAreTheExactEuclideanOnesToTheNearestInk) {
  const InkMap map = InkMap::fromRows({
      ".........#..",
      "............",
      "..#.........",
      "............",
      "............",
      "...........#",
      "............",
  });
  // The inked cells of the drawing as x and y. The top row of seven is y = 6, so the mark in the
  // third row is at y = 4.
  const std::vector<std::pair<int, int>> ink{{9, 6}, {2, 4}, {11, 1}};
  const std::vector<float> distances = map.distances();
  for (int y = 0; y < map.height(); ++y)
    for (int x = 0; x < map.width(); ++x) {
      // For the cell at 0, 0 the nearest ink is at 2, 4, which is the root of 20 or about 4.47
      // away; the one at 11, 1 is about 11.05 away.
      float nearest = 1e9f;
      for (const auto& [ix, iy] : ink)
        nearest = std::min(nearest, std::hypot(float(x - ix), float(y - iy)));
      EXPECT_NEAR(distances[static_cast<size_t>(y) * map.width() + x], nearest, 1e-4f)
          << x << ", " << y;
    }
  // A map without ink has no nearest cell, and its distances must be too large to be mistaken for
  // real ones.
  for (const float d : InkMap(5, 4).distances()) EXPECT_GT(d, 1e6f);
}

TEST(InkMapTest, ASpritesInkIsItsPixelsOfAtLeastHalfCoverageInsideTheMargin) {
  auto texture = std::make_shared<engine::Texture>(3, 2, engine::Color::clear());
  texture->setPixel(0, 0, {1, 1, 1, 0.6f});
  texture->setPixel(2, 1, {1, 1, 1, 0.4f});
  texture->setPixel(1, 1, {1, 1, 1, 1});
  const InkMap map = InkMap::fromSprite(*engine::Sprite::fromTexture(texture, "ink"), 2);
  // The margin is added on both sides: 3 + 2 * 2 = 7 wide and 2 + 2 * 2 = 6 high. Pixel 0, 0
  // therefore lands on cell 2, 2, and the pixel of 0.4 coverage on 4, 3, which stays paper.
  EXPECT_EQ(map.width(), 7);
  EXPECT_EQ(map.height(), 6);
  EXPECT_EQ(map.count(), 2);
  EXPECT_TRUE(map.at(2, 2));
  EXPECT_TRUE(map.at(3, 3));
  EXPECT_FALSE(map.at(4, 3));
}

}  // namespace
