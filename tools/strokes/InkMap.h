#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Sprite;
}  // namespace engine

// A two-level picture of where a glyph has ink, one cell a pixel, (0, 0) at
// the lower left. The tracing check measures strokes against it: how far a
// point lies from the ink, and which centre lines (the skeleton) the ink has.
class InkMap {
 public:
  InkMap() = default;
  InkMap(int width, int height);
  // The sprite's pixels with at least half coverage, inside MARGIN empty
  // cells on every side: cell (x, y) is sprite pixel (x - MARGIN, y - MARGIN).
  static InkMap fromSprite(const engine::Sprite& sprite, int margin);
  // From rows of text, the top row first: '#' is ink. For small fixtures.
  static InkMap fromRows(const std::vector<const char*>& rows);

  int width() const { return width_; }
  int height() const { return height_; }
  // Outside the grid there is no ink.
  bool at(int x, int y) const;
  void set(int x, int y, bool ink);
  int count() const;

  // The ink thinned to centre lines one cell wide that keep its shape's
  // connections and holes (Zhang and Suen's two-pass thinning).
  InkMap thinned() const;
  // For every cell, the number of the separate piece of ink it belongs to
  // (its eight neighbours touch), from 1; 0 where there is no ink. PIECES
  // receives how many there are.
  std::vector<int> pieces(int* pieces) const;
  // For every cell, the distance from its centre to the nearest ink cell's
  // centre, row by row from the bottom (exact, by Felzenszwalb and
  // Huttenlocher's separable transform); very large everywhere without ink.
  std::vector<float> distances() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> cells_;
};
