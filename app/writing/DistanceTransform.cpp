#include "app/writing/DistanceTransform.h"

#include <algorithm>
#include <cstring>

namespace {

// One line, IN to OUT: out[q] = min over p of (q - p)^2 + in[p].
void line(const float* in, float* out, int n, std::vector<int>& roots, std::vector<float>& bounds) {
  roots.resize(n);
  bounds.resize(n + 1);
  const auto meet = [in](int p, int q) {
    return ((in[q] + static_cast<float>(q) * q) - (in[p] + static_cast<float>(p) * p)) /
           (2.0f * (q - p));
  };
  int k = 0;
  roots[0] = 0;
  bounds[0] = -DistanceTransform::kFar;
  bounds[1] = DistanceTransform::kFar;
  for (int q = 1; q < n; ++q) {
    float s = meet(roots[k], q);
    while (k > 0 && s <= bounds[k]) s = meet(roots[--k], q);
    roots[++k] = q;
    bounds[k] = s;
    bounds[k + 1] = DistanceTransform::kFar;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (bounds[k + 1] < q) ++k;
    const float d = static_cast<float>(q - roots[k]);
    out[q] = std::min(d * d + in[roots[k]], DistanceTransform::kFar);
  }
}

}  // namespace

void DistanceTransform::squared(std::vector<float>& grid, int width, int height) {
  if (width <= 0 || height <= 0) return;
  std::vector<int> roots;
  std::vector<float> bounds;
  std::vector<float> column(std::max(width, height)), result(std::max(width, height));
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) column[y] = grid[static_cast<size_t>(y) * width + x];
    line(column.data(), result.data(), height, roots, bounds);
    for (int y = 0; y < height; ++y) grid[static_cast<size_t>(y) * width + x] = result[y];
  }
  for (int y = 0; y < height; ++y) {
    float* row = &grid[static_cast<size_t>(y) * width];
    line(row, result.data(), width, roots, bounds);
    std::memcpy(row, result.data(), sizeof(float) * width);
  }
}
