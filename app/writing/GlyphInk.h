#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Sprite;
}  // namespace engine

// Where a glyph has ink, in cells a few of its pixels wide, split into its
// separate pieces (a body, a dot, a bar of a mark): enough to keep a marker
// off a dot. Worked out once per glyph, from its shown pixels.
class GlyphInk {
 public:
  static constexpr int kCell = 3;  // pixels a side

  struct Piece {
    std::vector<engine::Vec2> cells;  // centres, in the glyph's unit box
  };
  // The largest first: a letter's body.
  std::vector<Piece> pieces;
  // The grid of cells over the glyph's unit box.
  int columns = 1, rows = 1;

  // The ink of SPRITE (coverage of half or more), kept while the sprite lives.
  static std::shared_ptr<const GlyphInk> of(const std::shared_ptr<engine::Sprite>& sprite);
};
