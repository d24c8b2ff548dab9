#include "app/writing/InkPieces.h"

#include <cstddef>
#include <utility>

std::vector<int> InkPieces::label(const std::vector<uint8_t>& inked, int width, int height,
                                  int* count) {
  std::vector<int> labels(inked.size(), 0);
  const auto at = [&](int x, int y) -> int* {
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    const size_t index = static_cast<size_t>(y) * width + x;
    return inked[index] ? &labels[index] : nullptr;
  };
  std::vector<std::pair<int, int>> pending;
  int pieces = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int* first = at(x, y);
      if (!first || *first != 0) continue;
      *first = ++pieces;
      pending.push_back({x, y});
      while (!pending.empty()) {
        const auto [cx, cy] = pending.back();
        pending.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int* next = at(cx + dx, cy + dy);
            if (!next || *next != 0) continue;
            *next = pieces;
            pending.push_back({cx + dx, cy + dy});
          }
      }
    }
  if (count) *count = pieces;
  return labels;
}
