#pragma once

#include <vector>

// The exact squared distance transform of a grid (Felzenszwalb and
// Huttenlocher's separable lower envelope of parabolas). The grid holds 0 at
// the cells distances are measured to and kFar everywhere else; afterwards
// each cell holds the squared distance from its centre to the nearest such
// cell's centre, or kFar where there is none. Rows run from the bottom.
class DistanceTransform {
 public:
  static constexpr float kFar = 1e30f;

  static void squared(std::vector<float>& grid, int width, int height);

  // The transform in parts, for work spread over frames: columnsOnly() first,
  // then rows() over every row, in any number of ranges.
  static void columnsOnly(std::vector<float>& grid, int width, int height);
  static void rows(std::vector<float>& grid, int width, int height, int from, int to);
};
