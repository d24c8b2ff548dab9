#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/gfx/Sprite.h"
#include "engine/render/FontLibrary.h"

namespace engine {

// Sprites of single characters drawn from a font: a letter, or a vowel mark on
// its own. White ink with coverage in alpha (an Image's colour tints it), in
// the font's box of the glyph (the ink, give or take an empty edge column
// where the font's box is wider); Sprite::inkOffset keeps where that box sits
// relative to the pen origin on the baseline, Sprite::glyphBox the advance and
// line height.
//
// The box comes from the font's metrics, so making a sprite is cheap and
// layouts may measure a whole table of them; the pixels are drawn when first
// shown (Sprite::texture). Sprites are shared while someone holds them and
// made afresh after, so a scene's glyphs go with the scene.
class GlyphSprites {
 public:
  explicit GlyphSprites(FontLibrary& fonts = FontLibrary::shared()) : fonts_(fonts) {}

  // One sprite per font, character and size while it is held. Throws
  // FontError when the font cannot be opened or has no such character.
  std::shared_ptr<Sprite> glyph(const std::string& font, char32_t codepoint, int pixelSize);

  // Over the shared font library.
  static GlyphSprites& shared();

  // Sprites whose pixels were drawn so far, for tests and benchmarks.
  int rasterisations() const { return rasterisations_; }

 private:
  struct Box {
    int left, bottom, width, height;  // pen-relative pixels, y up
  };
  std::shared_ptr<Sprite> make(const std::string& font, char32_t codepoint, int pixelSize);
  std::shared_ptr<Texture> draw(const std::string& font, char32_t codepoint, int pixelSize,
                                const Box& box, const std::string& name);

  FontLibrary& fonts_;
  std::map<std::tuple<std::string, char32_t, int>, std::weak_ptr<Sprite>> made_;
  int rasterisations_ = 0;
};

}  // namespace engine
