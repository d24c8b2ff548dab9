#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/gfx/Sprite.h"
#include "engine/render/FontLibrary.h"

namespace engine {

// Sprites of single characters drawn from a font: a letter, or a vowel mark on
// its own. White ink with coverage in alpha (an Image's colour tints it),
// trimmed to the ink; Sprite::inkOffset keeps where the ink sits relative to
// the pen origin on the baseline, Sprite::glyphBox the advance and line height.
class GlyphSprites {
 public:
  explicit GlyphSprites(FontLibrary& fonts = FontLibrary::shared()) : fonts_(fonts) {}

  // Made once per font, character and size. Throws FontError when the font
  // cannot be opened or has no such character.
  std::shared_ptr<Sprite> glyph(const std::string& font, char32_t codepoint, int pixelSize);

  // Over the shared font library.
  static GlyphSprites& shared();

 private:
  std::shared_ptr<Sprite> render(const std::string& font, char32_t codepoint, int pixelSize);

  FontLibrary& fonts_;
  std::map<std::tuple<std::string, char32_t, int>, std::shared_ptr<Sprite>> made_;
};

}  // namespace engine
