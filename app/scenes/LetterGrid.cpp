/*
 * Works out how large letters can be drawn for a given height and builds the views and grid that
 * show them. The glyph size comes from measuring a trial set of sprites and scaling it to the room
 * available; the final sprites are then drawn at that size and carried in a Pictures value.
 * dressView() measures those sprites again to set the baseline and label, and leaves the placing
 * of each mark to TandaBacaLayout. cell() wraps such a view in a tile, and container() reserves
 * the area for the tiles.
 */
#include "app/scenes/LetterGrid.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/reading/Huruf.h"
#include "app/reading/LetterTable.h"
#include "app/reading/TandaBacaLayout.h"
#include "app/scenes/Palette.h"
#include "app/scenes/SceneWidgets.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Node;
using T = Huruf::TandaBaca;

constexpr int kLabelSize = 38;
constexpr float kPadding = 6;
// The marks whose heights decide the glyph size; one left out of this list has no influence on it.
constexpr T kForms[] = {T::FATAH, T::KASRAH, T::DOMMAH, T::FATAHTAIN, T::KASRAHTAIN, T::DOMMAHTAIN};

float heightOf(const std::shared_ptr<engine::Sprite>& sprite) {
  return sprite ? static_cast<float>(sprite->rect().height) : 0;
}

// How far any letter with its marks reaches above and below the baseline.
struct Reach {
  float above = 0, below = 0;
};

// Letters and marks are maximised separately, so the result allows for the tallest letter under
// the tallest mark. Letters without a sprite are skipped, and tasydid is not counted.
Reach reachOf(const std::vector<HurufCollection>& letters,
              const std::array<std::shared_ptr<engine::Sprite>, 7>& marks, float markGap) {
  Reach reach;
  for (const HurufCollection& letter : letters)
    if (const auto& sprite = letter.hurufSprite) {
      // The offset is the ink's bottom relative to the baseline: a sprite 120 high with offset -40
      // reaches 80 above and 40 below.
      reach.above = std::max(reach.above, sprite->inkOffset.y + heightOf(sprite));
      reach.below = std::max(reach.below, -sprite->inkOffset.y);
    }
  float upper = 0, lower = 0;
  for (T mark : kForms) {
    const float height = heightOf(marks[static_cast<size_t>(mark)]);
    if (mark == T::KASRAH || mark == T::KASRAHTAIN) lower = std::max(lower, height);
    else upper = std::max(upper, height);
  }
  reach.above += markGap + upper;
  reach.below += markGap + lower;
  return reach;
}

// Reach and mark gap grow in proportion to the glyph size, so one trial is enough. If the trial
// reaches 400 in all and 300 units are free, the size is 200 * 300 / 400 = 150. Rounding down
// keeps the result within the room.
int glyphPixelsThatFit(const LetterTable& table, float height, int labelSize) {
  constexpr int kTrial = 200;
  const Reach trial =
      reachOf(table.withSprites("arabic", kTrial), table.markSprites("arabic", kTrial),
              LetterGrid::kMarkGapShare * kTrial);
  // Reserves more for the label than the 1.3 line heights dressView() uses: 57 against 49.4 units
  // for size 38, which leaves some slack.
  const float room = height - labelSize * 1.5f;
  return static_cast<int>(std::floor(kTrial * room / (trial.above + trial.below)));
}

}  // namespace

LetterGrid::Pictures LetterGrid::pictures(const LetterTable& table, float topStrip) {
  Pictures pictures = picturesFitting(table, kCellSize.y - 2 * kPadding - topStrip, kLabelSize);
  // Set afterwards because picturesFitting() knows only the reduced height; dressView() needs the
  // strip to shift the letters down.
  pictures.topStrip = topStrip;
  return pictures;
}

LetterGrid::Pictures LetterGrid::picturesFitting(const LetterTable& table, float height,
                                                 int labelSize) {
  Pictures pictures;
  pictures.glyphPixels = glyphPixelsThatFit(table, height, labelSize);
  pictures.letters = table.withSprites("arabic", pictures.glyphPixels);
  pictures.marks = table.markSprites("arabic", pictures.glyphPixels);
  pictures.tasydid = table.tasydidSprite("arabic", pictures.glyphPixels);
  return pictures;
}

std::unique_ptr<Node> LetterGrid::cell(const Pictures& pictures) {
  std::unique_ptr<Node> cell = Node::create("huruf");
  cell->rect().sizeDelta = kCellSize;
  cell->addComponent<engine::Image>().color = Color::white();
  cell->addComponent<engine::Button>();
  dressView(*cell, pictures, kCellSize, kLabelSize);
  return cell;
}

Huruf& LetterGrid::dressView(Node& node, const Pictures& pictures, engine::Vec2 box,
                             int labelSize) {
  Huruf& huruf = node.addComponent<Huruf>();
  const float gap = kMarkGapShare * pictures.glyphPixels;
  const Reach reach = reachOf(pictures.letters, pictures.marks, gap);
  const float labelHeight = labelSize * 1.3f;
  const float total = reach.above + reach.below + labelHeight;
  // Centres letter, marks and label as one block around the view's middle. With 100 above, 50
  // below and a label of 52, the total is 202 and the baseline 1, so the block runs from 101 to
  // -101. A strip of 20 lowers it by 10.
  const float baseline = total / 2 - reach.above - pictures.topStrip / 2;

  // The pictures must hold at least one letter, as front() on an empty vector is undefined.
  const auto& first = pictures.letters.front().hurufSprite;
  huruf.hurufImage = &SceneWidgets::picture(node, "hurufImage", first, Palette::kInk);
  // The view's fields, the mark names and the mark sprites are matched by index, so all three must
  // keep the same order.
  const auto marks = huruf.markFields();
  for (size_t i = 0; i < marks.size(); ++i)
    *marks[i] = &SceneWidgets::picture(node, Huruf::kTandaBacaNames[i], pictures.marks[i],
                                       Palette::kMarkInk)
                     .node();
  huruf.tasydid =
      &SceneWidgets::picture(node, "tasydid", pictures.tasydid, Palette::kMarkInk).node();

  Node& label = node.addChild("latinText");
  label.rect().place({0.5f, 0.5f}, {0, baseline - reach.below - labelHeight / 2},
                     {box.x, labelHeight});
  huruf.latinText = &label.addComponent<engine::Text>();
  huruf.latinText->font = "latin-bold";
  huruf.latinText->fontSize = labelSize;
  huruf.latinText->color = Palette::kTheme;

  auto& layout = node.addComponent<TandaBacaLayout>();
  // The layout's glyphScale stays at 1, so one sprite pixel is one view unit, as the size
  // calculation assumes.
  layout.baseline = {0, baseline};
  layout.markGap = gap;
  // Comes last, when the picture, marks, tasydid and label are all attached.
  huruf.SetHuruf(first, "", Huruf::TandaBaca::FATAH, false);
  return huruf;
}

Node& LetterGrid::container(Node& parent, int count, float top) {
  // Rounds up, so a part-filled row gets its full height: 28 cells make 6 rows, as 30 do.
  const int rows = (count + kColumns - 1) / kColumns;
  // Spacing counts only between cells: 5 * 196 + 4 * 12 = 1028 across. COUNT should be at least 1,
  // since 0 rows would give a height of -12.
  const engine::Vec2 size{kColumns * kCellSize.x + (kColumns - 1) * kCellSpacing.x,
                          rows * kCellSize.y + (rows - 1) * kCellSpacing.y};
  Node& container = parent.addChild("hurufContainer");
  container.rect().place({0.5f, 1}, {0, -top - size.y / 2}, size);
  auto& grid = container.addComponent<engine::GridLayout>();
  grid.cellSize = kCellSize;
  grid.spacing = kCellSpacing;
  grid.columns = kColumns;
  grid.startCorner = engine::GridLayout::Corner::UpperRight;
  return container;
}
