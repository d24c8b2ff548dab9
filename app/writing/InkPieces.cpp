#include "app/writing/InkPieces.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace {

// A stretch of ink along one row.
struct Run {
  int row, from, to;  // columns from..to - 1
};

int root(std::vector<int>& parent, int run) {
  while (parent[static_cast<size_t>(run)] != run) {
    parent[static_cast<size_t>(run)] =
        parent[static_cast<size_t>(parent[static_cast<size_t>(run)])];
    run = parent[static_cast<size_t>(run)];
  }
  return run;
}

}  // namespace

// Run by run rather than cell by cell: a row's runs join the runs of the row
// below that they touch, corners included, and the joined sets are the pieces.
std::vector<int> InkPieces::label(const std::vector<uint8_t>& inked, int width, int height,
                                  int* count, std::vector<Extent>* extents) {
  std::vector<Run> runs;
  std::vector<size_t> rowStart(static_cast<size_t>(height) + 1, 0);
  for (int y = 0; y < height; ++y) {
    rowStart[static_cast<size_t>(y)] = runs.size();
    const uint8_t* row = inked.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < width && row[x]) ++x;
      runs.push_back({y, from, x});
    }
  }
  rowStart[static_cast<size_t>(height)] = runs.size();

  std::vector<int> parent(runs.size());
  std::iota(parent.begin(), parent.end(), 0);
  for (int y = 1; y < height; ++y) {
    size_t below = rowStart[static_cast<size_t>(y - 1)];
    const size_t belowEnd = rowStart[static_cast<size_t>(y)];
    for (size_t r = rowStart[static_cast<size_t>(y)]; r < rowStart[static_cast<size_t>(y) + 1];
         ++r) {
      // Runs below that end before this one starts, a corner apart or more, are past.
      while (below < belowEnd && runs[below].to < runs[r].from) ++below;
      for (size_t b = below; b < belowEnd && runs[b].from <= runs[r].to; ++b) {
        const int a = root(parent, static_cast<int>(r)), c = root(parent, static_cast<int>(b));
        if (a != c) parent[static_cast<size_t>(std::max(a, c))] = std::min(a, c);
      }
    }
  }

  std::vector<int> labels(inked.size(), 0);
  std::vector<int> numbers(runs.size(), 0);
  int pieces = 0;
  if (extents) extents->clear();
  for (size_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    int& number = numbers[static_cast<size_t>(root(parent, static_cast<int>(r)))];
    if (number == 0) {
      number = ++pieces;
      if (extents) extents->push_back({run.from, run.row, run.to, run.row + 1, 0});
    }
    int* row = labels.data() + static_cast<size_t>(run.row) * width;
    std::fill(row + run.from, row + run.to, number);
    if (!extents) continue;
    Extent& e = (*extents)[static_cast<size_t>(number - 1)];
    e = {std::min(e.left, run.from), std::min(e.bottom, run.row), std::max(e.right, run.to),
         std::max(e.top, run.row + 1), e.cells + static_cast<size_t>(run.to - run.from)};
  }
  if (count) *count = pieces;
  return labels;
}
