#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/reading/Huruf.h"
#include "app/writing/TracingStrokes.h"
#include "app/writing/TracingTemplate.h"
#include "engine/core/Math.h"
#include "tools/strokes/InkMap.h"

class LetterTable;

namespace engine {
class Sprite;
}  // namespace engine

// Measures authored strokes against the glyphs a child traces: each form is
// laid out by the exercise templates, over the ink of the app's font at the
// size the exercise draws it.
//   off ink   every point of every stroke lies on its glyph's ink, or close;
//   coverage  the strokes, painted at the brush width, cover the glyph's
//             skeleton (its ink thinned to centre lines), the letter's and
//             the mark's apart and each separate piece of ink (a body, a dot)
//             on its own, so that no part is left without a guide;
//   gap       along a stroke, the pointer passes from one receptor into the
//             next without a stretch outside both longer than a frame's drag;
//   catch     each receptor after a stroke's first (pressed) holds a frame's
//             drag of its path, so a drag at that speed cannot jump it; the
//             last zone, the end ring where the finger stops, counts the path
//             up to the end;
//   order     the letter's body first: no stroke goes over its largest piece
//             of ink after one has gone over a dot or a small mark;
//   direction no stroke ends both right of and above its start, so each runs
//             right to left or top to bottom;
//   twice     the touch that ends a stroke cannot also end the next one: no
//             point of the stroke's last receptor lies in every receptor of
//             the next stroke (a finger resting there would pass them all, one
//             a frame, as each one hides). The next stroke may start under it,
//             as the finger may go on into it without lifting;
//   markers   a stroke's start marker and end ring, where the exercise puts
//             them, hide under a small share of any dot's or mark's ink, and
//             the start marker lies no more than that share under the ring.
class StrokeCheck {
 public:
  // A touch receptor where the template puts it: a rectangle along the path,
  // or a disc (the end ring, a dot) whose radius is both half sizes.
  struct Receptor {
    engine::Vec2 centre;
    engine::Vec2 direction;  // of the path there, unit
    engine::Vec2 halfSize;   // along the path, across it
    bool round = false;
    bool contains(engine::Vec2 point) const;
    // Apart by at least this much along some axis; negative: overlapping that deep.
    static float separation(const Receptor& a, const Receptor& b);
    // Its outline as a convex polygon, anticlockwise (a disc's finely).
    std::vector<engine::Vec2> outline() const;
  };

  // One glyph's ink, thinned and measured once.
  struct Ink {
    static constexpr int kMargin = 64;
    InkMap grid;
    InkMap skeleton;
    std::vector<float> distances;
    std::vector<int> pieces;  // of the grid's cells: a body, a dot, ...
    int pieceCount = 0;
  };

  // A glyph where the exercise shows it.
  struct Part {
    const Ink* ink = nullptr;
    TracingTemplate::Area box;
    // From a point in the exercise's units to the nearest ink; at least the
    // ink's margin beyond it.
    float distanceToInk(engine::Vec2 point) const;
    // The piece of ink (from 1) under a point in the exercise's units; 0 off the ink.
    int pieceAt(engine::Vec2 point) const;
    // The piece with the most ink: the body.
    int body() const;
    // The skeleton's cells, in the exercise's units; with PIECES, the piece
    // of ink (from 1) that each lies in.
    std::vector<engine::Vec2> skeleton(std::vector<int>* pieces = nullptr) const;
    // The ink cells of every piece but the body (all of them with BODYTOO),
    // piece by piece, in the exercise's units.
    std::vector<std::vector<engine::Vec2>> smallPieces(bool bodyToo) const;
    // A point of the glyph's unit box, and back.
    engine::Vec2 fromUnit(engine::Vec2 unit) const;
    engine::Vec2 toUnit(engine::Vec2 point) const;
  };

  // A form as its exercise lays it out.
  struct Form {
    TracingTemplate::Layout layout;
    size_t letterStrokes = 0;  // the first strokes are the letter's, the rest the mark's
    Part letter, mark;
    std::vector<std::vector<Receptor>> receptors;  // by stroke
    const Part& partOf(size_t stroke) const { return stroke < letterStrokes ? letter : mark; }
  };

  struct Limits {
    float offInk = 0;  // exercise units
    float coverage = 0.9f;
    float frameDrag = 0;        // how far a finger moves in one frame of a normal drag
    float markerHides = 0.15f;  // of a dot's or mark's ink, or of the start marker
  };

  // Each figure with the stroke where it is worst (-1 where none is).
  struct Figures {
    static constexpr float kNone = std::numeric_limits<float>::infinity();
    float offInk = 0;
    int offInkStroke = -1;
    float letterCoverage = 1;
    float markCoverage = 1;
    float receptorGap = 0;
    int gapStroke = -1;
    float receptorCatch = kNone;
    int catchStroke = -1;
    // Between a stroke's last receptor and the next one's first; the stroke.
    float separation = kNone;
    int separationStroke = -1;
    // The area where a touch ending a stroke would also end the next; the stroke.
    float twice = 0;
    int twiceStroke = -1;
    // The first stroke that goes back to the letter's body after a stroke on
    // one of its dots or small marks.
    int bodyAfterDotStroke = -1;
    // The first stroke that ends both right of and above its start: written
    // neither right to left nor top to bottom.
    int backwardsStroke = -1;
    // The largest share of a dot's or mark's ink that a stroke's markers
    // hide, and of its start marker under its end ring; the stroke.
    float markerOverInk = 0;
    int markerOverInkStroke = -1;
    float markerOverRing = 0;
    int markerOverRingStroke = -1;

    // The worse of each figure; ties and strokes kept from this.
    void merge(const Figures& other);
  };

  // What one form of one letter measures; FORM is -1 for a letter that
  // cannot be traced at all.
  struct Verdict {
    std::string letter;  // its name
    int form = -1;
    Figures figures;
    std::vector<std::string> faults;
  };
  using GlyphsOf = std::function<TracingTemplate::Glyphs(size_t letter)>;

  explicit StrokeCheck(const TracingLook& look);

  // Every form of every letter of TABLE (or of those WHICH takes), with the
  // glyphs GLYPHSOF gives.
  std::vector<Verdict> checkAll(const LetterTable& table, const TracingStrokes& strokes,
                                const GlyphsOf& glyphsOf,
                                const std::function<bool(size_t letter)>& which = {});

  const TracingLook& look() const { return look_; }
  const Limits& limits() const { return limits_; }

  Form lay(const TracingTemplate::Glyphs& glyphs, const TracingStrokeList& letter,
           const TracingStrokeList& mark, Huruf::TandaBaca form);
  Figures measure(const Form& form) const;
  // The share of the skeleton that the letter's strokes (or the mark's) cover,
  // in the piece of ink where it is least.
  float coverage(const Form& form, bool mark) const;
  // The first letter stroke that goes over the body after a dot; -1 for none.
  static int bodyAfterDot(const Form& form);
  // The first stroke written left to right and upwards; -1 for none.
  static int backwards(const Form& form);
  // Sets the figures of what the markers hide.
  void measureMarkers(const Form& form, Figures& figures) const;
  // For each of POINTS, whether the letter's strokes (or the mark's), painted
  // at the brush width, reach it.
  std::vector<bool> painted(const Form& form, bool mark,
                            const std::vector<engine::Vec2>& points) const;
  // One line for each limit FIGURES break; empty when all hold.
  std::vector<std::string> faults(const Figures& figures) const;
  // The figures on one line.
  static std::string describe(const Figures& figures);

  // The points of a stroke's path that are held to the ink, a couple of units
  // apart from its start to its end.
  static std::vector<engine::Vec2> samples(const StrokePath& path);

 private:
  const Ink& inkOf(const std::shared_ptr<engine::Sprite>& sprite);

  TracingLook look_;
  Limits limits_;
  std::map<std::shared_ptr<engine::Sprite>, std::unique_ptr<Ink>> inks_;
};
