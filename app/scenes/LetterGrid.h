#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/reading/HurufCollection.h"
#include "engine/core/Math.h"

class Huruf;
class LetterTable;

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The grid of letter cells that the writing screens pick a letter from: white
// tiles with the letter, its mark and its Latin reading, five to a row, read
// from the right like the alphabet.
class LetterGrid {
 public:
  static constexpr int kColumns = 5;
  static constexpr engine::Vec2 kCellSize{196, 226};
  static constexpr engine::Vec2 kCellSpacing{12, 12};
  // Between a mark and its letter, as a share of the glyph size.
  static constexpr float kMarkGapShare = 0.045f;

  // The pictures the cells show, at the size at which every letter with any
  // vowel mark and its label fits a cell.
  struct Pictures {
    std::vector<HurufCollection> letters;
    std::array<std::shared_ptr<engine::Sprite>, 7> marks;
    std::shared_ptr<engine::Sprite> tasydid;
    int glyphPixels = 0;
    // Height kept free at the top of a view, for what a screen shows there.
    float topStrip = 0;
  };
  // Throws engine::FontError when the font cannot draw a letter. TOPSTRIP
  // units at the top of each cell are left free.
  static Pictures pictures(const LetterTable& table, float topStrip = 0);
  // The same for a letter view of another size: every letter with any mark and
  // a label of LABELSIZE fits HEIGHT units.
  static Pictures picturesFitting(const LetterTable& table, float height, int labelSize);

  // Makes NODE a letter view (the Huruf with its picture, seven marks, tasydid,
  // label and mark layout) whose letters sit centred in its BOX, below the
  // pictures' top strip, with the label under them, showing the first letter
  // with fatah until it is set.
  static Huruf& dressView(engine::Node& node, const Pictures& pictures, engine::Vec2 box,
                          int labelSize);

  // A detached cell to copy into the grid: its node carries an Image, a Button
  // and the Huruf view, showing the first letter with fatah until it is set.
  static std::unique_ptr<engine::Node> cell(const Pictures& pictures);

  // "hurufContainer" under PARENT with a grid layout for COUNT cells, its top
  // edge TOP units below the parent's top.
  static engine::Node& container(engine::Node& parent, int count, float top);
};
