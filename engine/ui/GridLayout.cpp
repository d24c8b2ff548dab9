#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"

namespace engine {

int GridLayout::columnCount() const {
  if (columns > 0) return columns;
  const float width = rect().size().x;
  return std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
}

void GridLayout::layout() {
  std::vector<Node*> cells;
  for (const auto& child : node().children())
    if (child->alive() && child->activeSelf()) cells.push_back(child.get());
  if (cells.empty()) return;

  const int cols = columnCount();
  const int rows = (static_cast<int>(cells.size()) + cols - 1) / cols;
  const int usedCols = std::min(cols, static_cast<int>(cells.size()));
  const Vec2 block{usedCols * cellSize.x + (usedCols - 1) * spacing.x,
                   rows * cellSize.y + (rows - 1) * spacing.y};
  const RectTransform::Rect area = rect().rect();
  const Vec2 align = anchorFraction(childAlignment);
  // Upper-left corner of the block, in the parent's local units.
  const float left = area.x + (area.width - block.x) * align.x;
  const float top = area.y + area.height - (area.height - block.y) * (1 - align.y);
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  for (size_t i = 0; i < cells.size(); ++i) {
    int column = static_cast<int>(i) % cols;
    int row = static_cast<int>(i) / cols;
    if (fromRight) column = usedCols - 1 - column;
    if (fromBottom) row = rows - 1 - row;
    RectTransform& cell = cells[i]->rect();
    // Anchored at this rect's pivot, so anchoredPosition is the offset from it.
    cell.anchorMin = cell.anchorMax = rect().pivot;
    cell.sizeDelta = cellSize;
    const float centerX = left + column * (cellSize.x + spacing.x) + cellSize.x / 2;
    const float centerY = top - row * (cellSize.y + spacing.y) - cellSize.y / 2;
    cell.anchoredPosition = {centerX + (cell.pivot.x - 0.5f) * cellSize.x,
                             centerY + (cell.pivot.y - 0.5f) * cellSize.y};
  }
}

void GridLayout::visitFields(FieldVisitor& visitor) {
  visitor.field("cellSize", cellSize);
  visitor.field("spacing", spacing);
  visitor.field("startCorner", startCorner);
  visitor.field("columns", columns);
  visitor.field("childAlignment", childAlignment);
}

}  // namespace engine
