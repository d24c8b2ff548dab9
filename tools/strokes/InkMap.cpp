/*
 * Holds a glyph's ink as a grid of zeros and ones and derives from it what stroke measuring needs:
 * a thin skeleton, numbered pieces and distances to ink. A grid comes from a sprite's alpha or
 * from rows of text, both turned into cells through set. The derived results leave the grid as it
 * is and use the same row-by-row index, y * width + x, so a cell's index in one fits the others.
 * Reads outside the grid count as paper, which lets the thinning look round border cells without
 * special cases.
 */
#include "tools/strokes/InkMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "app/writing/DistanceTransform.h"
#include "app/writing/InkPieces.h"
#include "engine/gfx/Sprite.h"

// Negative sizes become an empty grid. The cell count uses the clamped members, which works
// because width_ and height_ are declared, and so initialised, before cells_.
InkMap::InkMap(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      cells_(static_cast<size_t>(width_) * height_, 0) {}

// The grid is the sprite's rectangle plus MARGIN on both sides: a sprite of 20 by 30 with margin 4
// gives 28 by 38 cells. The margin stays paper, as the loops cover the rectangle alone.
InkMap InkMap::fromSprite(const engine::Sprite& sprite, int margin) {
  const engine::Sprite::PixelRect& rect = sprite.rect();
  InkMap grid(rect.width + 2 * margin, rect.height + 2 * margin);
  const engine::Texture& texture = *sprite.texture();
  const uint8_t* bytes = texture.bytes();
  for (int y = 0; y < rect.height; ++y)
    for (int x = 0; x < rect.width; ++x) {
      // The sprite may be one part of a larger texture, so the row stride is the texture's width
      // and not the rectangle's.
      const size_t pixel = static_cast<size_t>(rect.y + y) * texture.width() + (rect.x + x);
      // The fourth byte of a pixel is its alpha; 128 of 255 is the first value above half.
      if (bytes[pixel * 4 + 3] >= 128) grid.set(x + margin, y + margin, true);
    }
  return grid;
}

// Rows may differ in length: the longest sets the width and the rest of a shorter row stays paper.
// Text runs downwards and the grid upwards, so of three rows the first lands on y = 2.
InkMap InkMap::fromRows(const std::vector<const char*>& rows) {
  int width = 0;
  for (const char* row : rows) width = std::max(width, static_cast<int>(std::strlen(row)));
  const int height = static_cast<int>(rows.size());
  InkMap grid(width, height);
  for (int r = 0; r < height; ++r)
    for (int x = 0; rows[r][x] != '\0'; ++x) grid.set(x, height - 1 - r, rows[r][x] == '#');
  return grid;
}

bool InkMap::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return cells_[static_cast<size_t>(y) * width_ + x] != 0;
}

void InkMap::set(int x, int y, bool ink) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  cells_[static_cast<size_t>(y) * width_ + x] = ink ? 1 : 0;
}

// Counts cells equal to 1, so set must go on storing exactly 0 or 1.
int InkMap::count() const { return static_cast<int>(std::count(cells_.begin(), cells_.end(), 1)); }

// Peels the outline in alternating passes until neither takes a cell away. It works on a copy,
// which removable and addToEdge read as it shrinks.
InkMap InkMap::thinned() const {
  InkMap grid = *this;
  // The eight neighbours from north, clockwise: P2 to P9 in the usual naming.
  const auto neighbours = [&grid](int x, int y) {
    return std::array<bool, 8>{grid.at(x, y + 1),     grid.at(x + 1, y + 1), grid.at(x + 1, y),
                               grid.at(x + 1, y - 1), grid.at(x, y - 1),     grid.at(x - 1, y - 1),
                               grid.at(x - 1, y),     grid.at(x - 1, y + 1)};
  };
  const auto removable = [&](int index, bool firstPass) {
    const int x = index % grid.width_, y = index / grid.width_;
    const std::array<bool, 8> p = neighbours(x, y);
    const int filled = static_cast<int>(std::count(p.begin(), p.end(), true));
    // Fewer than two filled neighbours means a line's end or a lone cell, which must stay or lines
    // would shrink away; more than six means the cell is still inside the shape.
    if (filled < 2 || filled > 6) return false;
    int rises = 0;  // 0 to 1 changes round the ring: 1 on a simple border
    for (int i = 0; i < 8; ++i) rises += !p[i] && p[(i + 1) % 8] ? 1 : 0;
    // With two or more separate runs of ink round it, the cell joins them, and taking it away
    // could break a connection.
    if (rises != 1) return false;
    const bool n = p[0], e = p[2], s = p[4], w = p[6];
    // The first pass takes cells with paper to the east or south, or to both north and west; the
    // second takes the opposite sides. Peeling both sides at once would wipe out a line two cells
    // wide.
    return firstPass ? !(n && e && s) && !(e && s && w) : !(n && e && w) && !(n && s && w);
  };

  // Only ink touching paper can go, so only the edge is looked at: the cells
  // with paper among their neighbours, joined by the neighbours of each cell
  // taken away.
  std::vector<uint8_t> onEdge(cells_.size(), 0);
  std::vector<int> edge;
  const auto addToEdge = [&](int x, int y) {
    if (!grid.at(x, y)) return;
    const int index = y * grid.width_ + x;
    if (onEdge[index]) return;
    const std::array<bool, 8> p = neighbours(x, y);
    if (std::all_of(p.begin(), p.end(), [](bool ink) { return ink; })) return;
    // The mark is never cleared, so a cell enters the list once; a cell taken away cannot return,
    // since addToEdge refuses paper.
    onEdge[index] = 1;
    edge.push_back(index);
  };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) addToEdge(x, y);

  std::vector<int> doomed;
  for (bool changed = true; changed;) {
    changed = false;
    for (const bool firstPass : {true, false}) {
      // Cells are chosen against an unchanged grid and cleared together afterwards. Clearing while
      // choosing would make the result depend on the order of the list.
      doomed.clear();
      for (const int index : edge)
        if (removable(index, firstPass)) doomed.push_back(index);
      for (const int index : doomed) grid.cells_[index] = 0;
      changed = changed || !doomed.empty();
      std::erase_if(edge, [&grid](int index) { return grid.cells_[index] == 0; });
      // Clearing a cell can bring inner ink to the edge, so its surroundings are offered again for
      // the next pass.
      for (const int index : doomed) {
        const int x = index % grid.width_, y = index / grid.width_;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) addToEdge(x + dx, y + dy);
      }
    }
  }
  return grid;
}

std::vector<int> InkMap::pieces(int* pieces) const {
  return InkPieces::label(cells_, width_, height_, pieces);
}

std::vector<float> InkMap::distances() const {
  std::vector<float> squared(cells_.size());
  // Ink starts at 0 and paper at kFar. The transform works in place on squared distances, hence
  // the root at the end: ink 3 cells across and 4 up gives 25, then 5.
  for (size_t i = 0; i < cells_.size(); ++i) squared[i] = cells_[i] ? 0 : DistanceTransform::kFar;
  DistanceTransform::squared(squared, width_, height_);
  for (float& value : squared) value = std::sqrt(value);
  return squared;
}
