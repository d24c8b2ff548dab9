#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The separate pieces of ink in a grid (a body, a dot): cells that touch, eight
// ways round, belong to one piece.
class InkPieces {
 public:
  // Where a piece lies (columns left..right - 1, rows bottom..top - 1) and how
  // many cells it has.
  struct Extent {
    int left, bottom, right, top;
    size_t cells = 0;
  };

  // For each cell of the WIDTH x HEIGHT grid INKED (non-zero: ink), row by row,
  // the number of its piece from 1, or 0 without ink; COUNT receives how many,
  // and EXTENTS, if given, each one's extent (piece n at n - 1).
  static std::vector<int> label(const std::vector<uint8_t>& inked, int width, int height,
                                int* count, std::vector<Extent>* extents = nullptr);
};
