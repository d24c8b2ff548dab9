/*
 * Arranges the active, living children as equal cells by overwriting their anchors, size and
 * anchored position on each call. layout() counts the cells, takes the row length from
 * columnCount(), aligns the whole block inside the rect, then walks the children again with the
 * same isCell() test, so count and placement agree.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"

namespace engine {

int GridLayout::columnCount() const {
  if (columns > 0) return columns;
  const float width = rect().size().x;
  // n cells have only n - 1 gaps, so one gap is added before dividing: width 320, cells 100 and
  // spacing 10 give 330 / 110 = 3. At least 1, since layout() divides by it.
  return std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
}

namespace {
bool isCell(const Node& child) { return child.alive() && child.activeSelf(); }
}  // namespace

void GridLayout::layout() {
  // Counted and then visited in place: a layout each frame allocates nothing.
  const auto& children = node().children();
  const int count = static_cast<int>(std::count_if(
      children.begin(), children.end(), [](const auto& child) { return isCell(*child); }));
  if (count == 0) return;

  const int cols = columnCount();
  // Rounds up: 7 cells in 3 columns take (7 + 2) / 3 = 3 rows.
  const int rows = (count + cols - 1) / cols;
  const int usedCols = std::min(cols, count);
  const Vec2 block{usedCols * cellSize.x + (usedCols - 1) * spacing.x,
                   rows * cellSize.y + (rows - 1) * spacing.y};
  const RectTransform::Rect area = rect().rect();
  const Vec2 align = anchorFraction(childAlignment);
  // Upper-left corner of the block, in the parent's local units.
  const float left = area.x + (area.width - block.x) * align.x;
  const float top = area.y + area.height - (area.height - block.y) * (1 - align.y);
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  int i = -1;
  for (const auto& child : children) {
    if (!isCell(*child)) continue;
    ++i;
    int column = i % cols;
    int row = i / cols;
    if (fromRight) column = usedCols - 1 - column;
    if (fromBottom) row = rows - 1 - row;
    RectTransform& cell = child->rect();
    // Anchored at this rect's pivot, so anchoredPosition is the offset from it.
    cell.anchorMin = cell.anchorMax = rect().pivot;
    cell.sizeDelta = cellSize;
    const float centerX = left + column * (cellSize.x + spacing.x) + cellSize.x / 2;
    const float centerY = top - row * (cellSize.y + spacing.y) - cellSize.y / 2;
    // Moves from the cell's centre to its pivot: pivot x 0 and width 100 shift it by -50.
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
