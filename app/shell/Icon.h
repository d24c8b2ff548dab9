#pragma once

#include <memory>

class IconShape;

namespace engine {
class Sprite;
}

// The pictures that let a child find the way without reading: white on clear,
// tinted by the Image that shows them, drawn by the app itself.
class Icon {
 public:
  enum class Kind {
    Book,         // reading
    Pencil,       // tracing
    Sheets,       // copying
    Door,         // leaving the app
    Home,         // back to the main menu
    Grid,         // back to the letter grid
    Speaker,      // say it again
    Lock,         // the parents' corner
    Star,         // a form traced
    StarOutline,  // a form still to trace
    Medal,        // a letter with every form traced
    Dot,          // a form copied
    ArrowLeft,
    ArrowRight,
  };

  // KIND PIXELS square, drawn when first shown; the same sprite for the same
  // size for as long as anything shows it.
  static std::shared_ptr<engine::Sprite> sprite(Kind kind, int pixels);
  static IconShape shape(Kind kind);
  static const char* name(Kind kind);
};
