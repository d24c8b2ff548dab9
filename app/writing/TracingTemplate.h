#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/reading/Huruf.h"
#include "app/writing/StrokePath.h"
#include "app/writing/TracingStrokes.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// How generated exercises look and feel. Lengths are in the exercise's units,
// which are also the pixels of its canvas and of the glyph sprites it shows.
struct TracingLook {
  engine::Vec2 area{1040, 1300};
  engine::Color paper = engine::Color::white();
  // The letter and its mark drawn faintly under the canvas.
  engine::Color faintInk = engine::Color::hex(0xD4DEE9);
  engine::Color brushColor = engine::Color::hex(0xFF5D8F);
  int brushSize = 80;
  // How far past the ink paint still shows, and the letter is filled at the end.
  float widen = 16;
  // Between a mark and the letter's ink, in glyph pixels (see TandaBacaLayout).
  float markGap = 36;
  // Across the path: a child's fingertip with room to wobble.
  float receptorWidth = 160;
  engine::Color guideColor = engine::Color::hex(0x264653);
  float guideDotSize = 12;
  float guideDotSpacing = 28;
  float arrowSize = 46;
  float arrowSpacing = 280;
  engine::Color startColor = engine::Color::hex(0x2BB673);
  float startSize = 92;
  int numberFontSize = 58;
  engine::Color endColor = engine::Color::hex(0xE76F51);
  // The end ring of a stroke, which is also its last zone.
  float endSize = 84;
  float endThickness = 10;
  // A dot's end marker: a small ring in the middle of the dot, which would
  // hide it if it went round it, and its neighbours too.
  float dotMarkSize = 26;
  float dotMarkThickness = 6;
  // The pen of a demonstration: a dot with a white rim, a fingertip wide.
  engine::Color penColor = engine::Color::hex(0x264653);
  float penSize = 64;
  engine::Color starColor = engine::Color::hex(0xFFC933);
  engine::Color starOutline = engine::Color::hex(0xE08E0B);
  float starSize = 190;
};

// Builds the exercise templates of the tracing practice from the authored
// strokes: form k of a letter is the letter with vowel mark k, traced along
// the letter's strokes and then the mark's. The letter and mark sit where the
// letter view puts them (Huruf with TandaBacaLayout), which is also what the
// strokes' unit boxes are measured on.
class TracingTemplate {
 public:
  struct Glyphs {
    std::shared_ptr<engine::Sprite> letter;
    std::array<std::shared_ptr<engine::Sprite>, 7> marks;  // by Huruf::TandaBaca
    std::shared_ptr<engine::Sprite> tasydid;
    std::shared_ptr<engine::Sprite> star;
  };

  // A touch receptor: its centre's distance along the path, and its length
  // along the path (across it, it is TracingLook::receptorWidth wide). A round
  // one, the end of a stroke or a dot, is a disc LENGTH across.
  struct Receptor {
    float along = 0;
    float length = 0;
    bool round = false;
  };

  // A stroke laid out in an exercise, in its units from its centre.
  struct PlacedStroke {
    std::string name;
    StrokePath path;
    std::vector<Receptor> receptors;
    // Where the live exercise puts the stroke's start marker (layout only).
    engine::Vec2 startMarker;
  };

  // A rectangle in the exercise's units, from its centre.
  struct Area {
    engine::Vec2 min, max;
  };

  struct Layout {
    engine::Vec2 penOrigin;             // where the letter view stands, from the centre
    Area letter, mark;                  // where the glyphs' ink boxes lie
    std::vector<PlacedStroke> strokes;  // in writing order: the letter's, then the mark's
  };

  // Where form FORM's strokes, receptors and markers go.
  static Layout layout(const Glyphs& glyphs, const TracingStrokeList& letter,
                       const TracingStrokeList& mark, Huruf::TandaBaca form,
                       const TracingLook& look);

  // A stroke's way as its guidance line keeps it: points a few units apart.
  static std::vector<engine::Vec2> wayOf(const StrokePath& path);
  // The end marker as drawn: its diameter and the width of its ring.
  struct EndMarker {
    float size = 0;
    float thickness = 0;
  };
  static EndMarker endMarker(const PlacedStroke& stroke, const TracingLook& look);

  // The template of form FORM, a detached subtree named NAME whose root
  // carries the LetterTracing. Its start markers sit on the strokes' starts
  // until the live exercise places them (LetterTracing::PlaceStartMarkers),
  // on the ink of glyphs a template never draws.
  static std::unique_ptr<engine::Node> build(const std::string& name, const Glyphs& glyphs,
                                             const TracingStrokeList& letter,
                                             const TracingStrokeList& mark, Huruf::TandaBaca form,
                                             const TracingLook& look);
};
