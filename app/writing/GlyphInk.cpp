/*
 * Samples a sprite's alpha on a coarse grid and groups the inked cells into pieces. of() looks the
 * sprite up in a static cache shared by its callers, and on a miss runs inkedCells() and then
 * piecesOf() with the same column and row counts, which both need to index the cells alike.
 */
#include "app/writing/GlyphInk.h"

#include <algorithm>
#include <map>

#include "app/writing/InkPieces.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

using engine::Vec2;

namespace {

// The cells whose middle pixel has ink, a byte a cell, row by row from the bottom.
std::vector<uint8_t> inkedCells(const engine::Sprite& sprite, int columns, int rows) {
  std::vector<uint8_t> cells(static_cast<size_t>(columns) * rows, 0);
  const engine::Texture* texture = sprite.texture().get();
  if (!texture) return cells;
  const engine::Sprite::PixelRect& rect = sprite.rect();
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      // The min keeps the sample inside a sprite narrower than a cell: at a width of 1 the middle
      // would be pixel 1 and is held to 0.
      const int x =
          rect.x + std::min(column * GlyphInk::kCell + GlyphInk::kCell / 2, rect.width - 1);
      const int y = rect.y + std::min(row * GlyphInk::kCell + GlyphInk::kCell / 2, rect.height - 1);
      cells[static_cast<size_t>(row) * columns + column] =
          texture->bytes()[(static_cast<size_t>(y) * texture->width() + x) * 4 + 3] >= 128;
    }
  return cells;
}

// The inked cells as pieces, the largest first.
std::vector<GlyphInk::Piece> piecesOf(const std::vector<uint8_t>& cells, int columns, int rows) {
  int count = 0;
  // A cell labelled 0 belongs to no piece; label n goes to pieces[n - 1].
  const std::vector<int> labels = InkPieces::label(cells, columns, rows, &count);
  std::vector<GlyphInk::Piece> pieces(static_cast<size_t>(count));
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      if (const int label = labels[static_cast<size_t>(row) * columns + column])
        pieces[static_cast<size_t>(label - 1)].cells.push_back(
            {(column + 0.5f) / columns, (row + 0.5f) / rows});
  // Stable, so that pieces with equally many cells stay in label order.
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const auto& a, const auto& b) { return a.cells.size() > b.cells.size(); });
  return pieces;
}

}  // namespace

std::shared_ptr<const GlyphInk> GlyphInk::of(const std::shared_ptr<engine::Sprite>& sprite) {
  // Weak keys let the cache hold no sprite alive, and owner_less keeps their order fixed even
  // after a sprite has gone.
  static std::map<std::weak_ptr<engine::Sprite>, std::shared_ptr<const GlyphInk>,
                  std::owner_less<std::weak_ptr<engine::Sprite>>>
      made;
  if (!sprite) return std::make_shared<GlyphInk>();
  std::erase_if(made, [](const auto& entry) { return entry.first.expired(); });
  auto& ink = made[sprite];
  if (!ink) {
    auto worked = std::make_shared<GlyphInk>();
    // A sprite 100 pixels wide gets 33 columns, and one narrower than a cell still gets 1.
    const int columns = std::max(1, sprite->rect().width / kCell);
    const int rows = std::max(1, sprite->rect().height / kCell);
    worked->pieces = piecesOf(inkedCells(*sprite, columns, rows), columns, rows);
    worked->columns = columns;
    worked->rows = rows;
    ink = std::move(worked);
  }
  return ink;
}
