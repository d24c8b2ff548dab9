#pragma once

#include <memory>

#include "engine/gfx/Texture.h"

// The app's icon, drawn by the app itself: a white alif with a fathah on a
// rounded teal tile. The splash and the menu show it; the window uses it too.
class AppIcon {
 public:
  // Rounded: the tile's corners are rounded off, transparent outside. Square:
  // the tile fills the picture to its edges and the letter keeps to its middle
  // four fifths, for launchers that cut their own shape (a maskable web icon).
  enum class Shape { Rounded, Square };

  // A square picture SIZE pixels wide. Throws engine::FontError when the Arabic
  // font cannot be opened.
  static std::shared_ptr<engine::Texture> make(int size, Shape shape = Shape::Rounded);
};
