#pragma once

#include <memory>

#include "engine/gfx/Texture.h"

// The app's icon, drawn by the app itself: a white alif with a fathah on a
// rounded teal tile. The splash and the menu show it; the window uses it too.
class AppIcon {
 public:
  // A square picture SIZE pixels wide, drawn once for each size and kept
  // across scenes. Throws engine::FontError when the Arabic font cannot be opened.
  static std::shared_ptr<engine::Texture> make(int size);
};
