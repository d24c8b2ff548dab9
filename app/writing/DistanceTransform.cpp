#include "app/writing/DistanceTransform.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float kFar = DistanceTransform::kFar;

// Down the columns, all at once row by row: each cell's distance to the
// nearest source cell in its column, squared (kFar in a column without one).
// The same as the parabolas' envelope gives for a column of 0s and kFars.
void columns(std::vector<float>& grid, int width, int height) {
  std::vector<int> nearest(static_cast<size_t>(width), -1);
  // From below: how far down the nearest source lies, kept as the distance for now.
  for (int y = 0; y < height; ++y) {
    float* row = &grid[static_cast<size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      if (row[x] == 0) nearest[x] = y;
      row[x] = nearest[x] < 0 ? kFar : static_cast<float>(y - nearest[x]);
    }
  }
  // From above, the nearer of the two, squared.
  std::fill(nearest.begin(), nearest.end(), -1);
  for (int y = height - 1; y >= 0; --y) {
    float* row = &grid[static_cast<size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      if (row[x] == 0) nearest[x] = y;
      float d = row[x];
      if (nearest[x] >= 0) d = std::min(d, static_cast<float>(nearest[x] - y));
      row[x] = d < kFar ? d * d : kFar;
    }
  }
}

// One row, IN to OUT: out[q] = min over p of (q - p)^2 + in[p], from the lower
// envelope of the parabolas of the cells that are not kFar (one of kFar is
// never the lowest where another is not).
void row(const float* in, float* out, int n, std::vector<int>& roots, std::vector<float>& bounds) {
  roots.resize(n);
  bounds.resize(n + 1);
  const auto meet = [in](int p, int q) {
    return ((in[q] + static_cast<float>(q) * q) - (in[p] + static_cast<float>(p) * p)) /
           (2.0f * (q - p));
  };
  int first = 0;
  while (first < n && in[first] >= kFar) ++first;
  if (first == n) {
    std::fill(out, out + n, kFar);
    return;
  }
  int k = 0;
  roots[0] = first;
  bounds[0] = -kFar;
  bounds[1] = kFar;
  for (int q = first + 1; q < n; ++q) {
    if (in[q] >= kFar) continue;
    float s = meet(roots[k], q);
    while (k > 0 && s <= bounds[k]) s = meet(roots[--k], q);
    roots[++k] = q;
    bounds[k] = s;
    bounds[k + 1] = kFar;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (bounds[k + 1] < q) ++k;
    const float d = static_cast<float>(q - roots[k]);
    out[q] = std::min(d * d + in[roots[k]], kFar);
  }
}

}  // namespace

void DistanceTransform::squared(std::vector<float>& grid, int width, int height) {
  if (width <= 0 || height <= 0) return;
  columns(grid, width, height);
  rows(grid, width, height, 0, height);
}

void DistanceTransform::rows(std::vector<float>& grid, int width, int height, int from, int to) {
  std::vector<int> roots;
  std::vector<float> bounds;
  std::vector<float> result(static_cast<size_t>(width));
  for (int y = std::max(from, 0); y < std::min(to, height); ++y) {
    float* cells = &grid[static_cast<size_t>(y) * width];
    row(cells, result.data(), width, roots, bounds);
    std::memcpy(cells, result.data(), sizeof(float) * width);
  }
}

void DistanceTransform::columnsOnly(std::vector<float>& grid, int width, int height) {
  if (width > 0 && height > 0) columns(grid, width, height);
}
