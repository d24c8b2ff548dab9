/*
 * Draws one form's strokes over its glyphs into a texture, and packs such textures into one
 * labelled sheet. StrokePreview::draw sizes the picture from the check's look and hands geometry
 * in exercise units to a FormPainter, which turns it into pixels. The layers go on in a fixed
 * order, each over the last: ink, skeleton, grid, then receptors, path and off-ink points stroke
 * by stroke, then the markers. StrokePreview::sheet takes pictures of one size on pure white
 * paper, since it finds the drawing by its non-white pixels and cuts the same box from each.
 */
#include "StrokePreview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Painter.h"
#include "engine/gfx/Sprite.h"

using engine::Color;
using engine::Vec2;

namespace {

// The sheet's crop takes pure white for empty paper, so a tinted paper would count as drawing and
// nothing would be cut away.
const Color kPaper = Color::white();
const Color kInk = Color::hex(0xD3DCE6);
const Color kSkeleton = Color::hex(0x7D8FA3);
const Color kUncovered = Color::hex(0xE63946);
const Color kGrid = Color::hex(0x9AA9B8, 0.55f);
const Color kStart = Color::hex(0x2BB673);
const Color kEnd = Color::hex(0xE76F51);
const Color kOffInk = Color::hex(0xD00000);
const Color kSheetBackground = Color::hex(0xE9EDF1);
const Color kLabel = Color::hex(0x264653);
// One colour a stroke, in writing order.
const Color kStrokeColors[] = {Color::hex(0x1D4ED8), Color::hex(0x9333EA), Color::hex(0xC2410C),
                               Color::hex(0x0F766E), Color::hex(0xBE185D), Color::hex(0x4D7C0F),
                               Color::hex(0x854D0E)};
// Exercise units of path for each arrow, so a picture shows the same arrows at any scale.
constexpr float kArrowSpacing = 130;

Color withAlpha(Color color, float alpha) {
  color.a = alpha;
  return color;
}

// Wraps round after the last colour: with seven colours, an eighth stroke gets the first one's
// again.
Color strokeColor(size_t stroke) { return kStrokeColors[stroke % std::size(kStrokeColors)]; }

// Draws in the exercise's units, from its centre.
class FormPainter {
 public:
  // The clamp keeps lines and arrows readable: a picture at scale 0.4 draws them at 0.5, and one
  // at scale 4 leaves them at 1.
  FormPainter(engine::Texture& picture, Vec2 area, float scale)
      : painter_(picture), area_(area), scale_(scale), marker_(std::clamp(scale, 0.5f, 1.0f)) {}

  // Moves the origin from the centre to the picture's corner before scaling: in an area 1000 wide
  // at scale 0.5, x = -500 lands on pixel 0 and x = 0 on pixel 250.
  Vec2 at(Vec2 unit) const { return (unit + area_ * 0.5f) * scale_; }

  void glyph(const engine::Sprite& sprite, const TracingTemplate::Area& box) {
    painter_.sprite(sprite, at(box.min), scale_, kInk);
  }

  // COVERED runs parallel to CELLS and must be at least as long. The radius has a floor, so at
  // scale 0.4 a cell is drawn at 0.8 pixels and not at 0.52.
  void skeleton(const std::vector<Vec2>& cells, const std::vector<bool>& covered) {
    for (size_t i = 0; i < cells.size(); ++i)
      painter_.disc(at(cells[i]), std::max(0.8f, 1.3f * scale_),
                    covered[i] ? kSkeleton : kUncovered);
  }

  void grid(const TracingTemplate::Area& box) {
    // Eleven lines each way; those at 0, 5 and 10 are thicker and carry a label.
    for (int i = 0; i <= 10; ++i) {
      const float t = i / 10.0f;
      const float width = i % 5 == 0 ? 2 : 1;
      const Vec2 size = box.max - box.min;
      painter_.line(at({box.min.x + size.x * t, box.min.y}),
                    at({box.min.x + size.x * t, box.max.y}), width, kGrid);
      painter_.line(at({box.min.x, box.min.y + size.y * t}),
                    at({box.max.x, box.min.y + size.y * t}), width, kGrid);
      if (i % 5 != 0) continue;
      const std::string label = i == 0 ? "0" : i == 5 ? ".5" : "1";
      // The label offsets are added after at(), so they are pixels and stay the same at every
      // scale.
      painter_.text(label, at({box.min.x + size.x * t, box.min.y}) + Vec2{0, -14}, 18, kLabel);
      painter_.text(label, at({box.min.x, box.min.y + size.y * t}) + Vec2{-16, 0}, 18, kLabel);
    }
  }

  void receptors(const std::vector<StrokeCheck::Receptor>& receptors, Color color) {
    for (const StrokeCheck::Receptor& r : receptors) {
      const std::vector<Vec2> outline = r.outline();
      // The modulo joins the last point back to the first, which closes the outline.
      for (size_t i = 0; i < outline.size(); ++i)
        painter_.line(at(outline[i]), at(outline[(i + 1) % outline.size()]), 1.5f,
                      withAlpha(color, 0.5f));
    }
  }

  void path(const StrokePath& path, Color color) {
    std::vector<Vec2> points;
    for (const Vec2& p : path.polyline()) points.push_back(at(p));
    painter_.polyline(points, 5 * marker_, color);
    // A path without length, as a dot's, has no direction to point an arrow in.
    if (path.length() <= 0) return;
    // Each arrow sits in the middle of an equal share of the path: a length of 400 gives 3 arrows,
    // at about 67, 200 and 333. A path shorter than the spacing still gets one, halfway along.
    const int arrows = std::max(1, static_cast<int>(std::floor(path.length() / kArrowSpacing)));
    for (int i = 0; i < arrows; ++i) {
      const float along = path.length() * (i + 0.5f) / arrows;
      const Vec2 d = path.directionAt(along), side{-d.y, d.x};
      // The arrow reaches 11 ahead of its point on the path and 13 behind it, before marker_
      // shrinks it.
      const Vec2 tip = at(path.at(along)) + d * (11 * marker_);
      const Vec2 back = tip - d * (24 * marker_);
      painter_.triangle(tip, back + side * (10 * marker_), back - side * (10 * marker_), color);
    }
  }

  void offInk(const StrokePath& path, const StrokeCheck::Part& part, float limit) {
    for (const Vec2& p : StrokeCheck::samples(path))
      if (part.distanceToInk(p) > limit) painter_.disc(at(p), 3.5f * marker_, kOffInk);
  }

  // Where and as large as the exercise shows them, see-through so that what
  // they hide shows.
  void markers(const TracingTemplate::PlacedStroke& stroke, int number, const TracingLook& look) {
    const TracingTemplate::EndMarker end = TracingTemplate::endMarker(stroke, look);
    painter_.ring(at(stroke.path.end()), end.size / 2 * scale_, end.thickness * scale_,
                  withAlpha(kEnd, 0.6f));
    painter_.disc(at(stroke.startMarker), look.startSize / 2 * scale_, withAlpha(kStart, 0.6f));
    painter_.text(std::to_string(number), at(stroke.startMarker),
                  static_cast<int>(look.numberFontSize * 0.8f * scale_), Color::white());
  }

 private:
  Painter painter_;
  Vec2 area_;
  float scale_;
  float marker_;  // markers and labels shrink less than the picture
};

}  // namespace

std::shared_ptr<engine::Texture> StrokePreview::draw(const StrokeCheck& check,
                                                     const StrokeCheck::Form& form,
                                                     const TracingTemplate::Glyphs& glyphs,
                                                     int mark, const Options& options) {
  const Vec2 area = check.look().area;
  auto picture = std::make_shared<engine::Texture>(
      static_cast<int>(area.x * options.scale), static_cast<int>(area.y * options.scale), kPaper);
  FormPainter paint(*picture, area, options.scale);
  // The letter's strokes come first in the layout and the mark's after them, so stopping at
  // letterStrokes leaves the mark's out.
  const size_t strokes = options.withMark ? form.layout.strokes.size() : form.letterStrokes;

  paint.glyph(*glyphs.letter, form.letter.box);
  if (options.withMark) paint.glyph(*glyphs.marks[static_cast<size_t>(mark)], form.mark.box);
  const std::vector<Vec2> letterSkeleton = form.letter.skeleton();
  paint.skeleton(letterSkeleton, check.painted(form, false, letterSkeleton));
  if (options.withMark) {
    const std::vector<Vec2> markSkeleton = form.mark.skeleton();
    paint.skeleton(markSkeleton, check.painted(form, true, markSkeleton));
  }
  if (options.grid) {
    paint.grid(form.letter.box);
    if (options.withMark) paint.grid(form.mark.box);
  }
  for (size_t s = 0; s < strokes; ++s) {
    if (options.receptors) paint.receptors(form.receptors[s], strokeColor(s));
    paint.path(form.layout.strokes[s].path, strokeColor(s));
    paint.offInk(form.layout.strokes[s].path, form.partOf(s), check.limits().offInk);
  }
  // Later strokes' markers under earlier ones, as the child meets them.
  for (size_t s = strokes; s-- > 0;)
    paint.markers(form.layout.strokes[s], static_cast<int>(s + 1), check.look());
  return picture;
}

// COLUMNS must be at least 1, as the row count divides by it.
std::shared_ptr<engine::Texture> StrokePreview::sheet(const std::vector<Tile>& tiles, int columns) {
  if (tiles.empty()) return std::make_shared<engine::Texture>(1, 1, kSheetBackground);
  constexpr int kGap = 12, kLabelHeight = 44, kMargin = 16;
  // The box of every picture's drawing, over all of them.
  const int fullWidth = tiles.front().picture->width(),
            fullHeight = tiles.front().picture->height();
  // The box starts inside out, so the first drawn pixel sets all four sides. Right and top are
  // exclusive, hence the + 1 below.
  int left = fullWidth, bottom = fullHeight, right = 0, top = 0;
  for (const Tile& tile : tiles) {
    const engine::Texture& picture = *tile.picture;
    const uint8_t* bytes = picture.bytes();
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const uint8_t* pixel = bytes + (static_cast<size_t>(y) * picture.width() + x) * 4;
        if (pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255) continue;
        left = std::min(left, x), right = std::max(right, x + 1);
        bottom = std::min(bottom, y), top = std::max(top, y + 1);
      }
  }
  // With nothing drawn in any picture the box is still inside out; the whole picture is used then.
  if (right <= left) left = 0, bottom = 0, right = fullWidth, top = fullHeight;
  left = std::max(0, left - kMargin), bottom = std::max(0, bottom - kMargin);
  right = std::min(fullWidth, right + kMargin), top = std::min(fullHeight, top + kMargin);
  const int width = right - left, height = top - bottom;

  // Rounds up, so 29 tiles in 7 columns take 5 rows.
  const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
  const int cellHeight = height + kLabelHeight;
  auto sheet = std::make_shared<engine::Texture>(
      columns * (width + kGap) + kGap, rows * (cellHeight + kGap) + kGap, kSheetBackground);
  Painter painter(*sheet);
  for (size_t i = 0; i < tiles.size(); ++i) {
    // The first tile goes into the rightmost column: with 7 columns, tile 0 lands in column 6 and
    // tile 7 in column 6 of the next row.
    const int column = columns - 1 - static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    const int x = kGap + column * (width + kGap);
    // Rows are counted from the top while y grows upwards, so this is the cell's lower edge; the
    // label takes the strip there and the picture sits above it.
    const int y = sheet->height() - kGap - row * (cellHeight + kGap) - cellHeight;
    sheet->setPixels(x, y + kLabelHeight, width, height,
                     tiles[i].picture->getPixels(left, bottom, width, height));
    painter.text(tiles[i].label, Vec2{x + width / 2.0f, y + kLabelHeight / 2.0f + 2}, 28, kLabel);
  }
  return sheet;
}
