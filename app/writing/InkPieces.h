#pragma once

#include <cstdint>
#include <vector>

// The separate pieces of ink in a grid (a body, a dot): cells that touch, eight
// ways round, belong to one piece.
class InkPieces {
 public:
  // For each cell of the WIDTH x HEIGHT grid INKED (non-zero: ink), row by row,
  // the number of its piece from 1, or 0 without ink; COUNT receives how many.
  static std::vector<int> label(const std::vector<uint8_t>& inked, int width, int height,
                                int* count);
};
