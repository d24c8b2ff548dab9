#include "engine/render/GlyphSprites.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::string codepointName(char32_t codepoint) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codepoint));
  return name;
}

// Copies the block of an ARGB8888 surface at (left, top), top row first, into
// RGBA bytes, bottom row first; what lies outside the surface stays clear.
void copyBlock(const SDL_Surface& argb, int left, int top, Texture& texture) {
  for (int row = 0; row < texture.height(); ++row) {
    const int y = top + row;
    if (y < 0 || y >= argb.h) continue;
    const auto* source = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(argb.pixels) + static_cast<size_t>(y) * argb.pitch);
    uint8_t* target =
        texture.bytes() + static_cast<size_t>(texture.height() - 1 - row) * texture.width() * 4;
    for (int column = 0; column < texture.width(); ++column) {
      const int x = left + column;
      if (x < 0 || x >= argb.w) continue;
      const uint32_t pixel = source[x];
      uint8_t* out = target + column * 4;
      out[0] = static_cast<uint8_t>(pixel >> 16);
      out[1] = static_cast<uint8_t>(pixel >> 8);
      out[2] = static_cast<uint8_t>(pixel);
      out[3] = static_cast<uint8_t>(pixel >> 24);
    }
  }
}
}  // namespace

GlyphSprites& GlyphSprites::shared() {
  static GlyphSprites sprites;
  return sprites;
}

std::shared_ptr<Sprite> GlyphSprites::glyph(const std::string& font, char32_t codepoint,
                                            int pixelSize) {
  auto key = std::make_tuple(font, codepoint, pixelSize);
  auto found = made_.find(key);
  if (found != made_.end())
    if (auto sprite = found->second.lock()) return sprite;
  auto sprite = make(font, codepoint, pixelSize);
  // Now and then, forget the sprites nobody holds any more.
  if (made_.size() >= 64 && made_.size() % 64 == 0)
    std::erase_if(made_, [](const auto& entry) { return entry.second.expired(); });
  made_[std::move(key)] = sprite;
  return sprite;
}

std::shared_ptr<Sprite> GlyphSprites::make(const std::string& fontName, char32_t codepoint,
                                           int pixelSize) {
  TTF_Font& font = fonts_.font(fontName, pixelSize);
  const std::string name =
      fontName + " " + codepointName(codepoint) + " " + std::to_string(pixelSize) + "px";
  if (!TTF_GlyphIsProvided32(&font, codepoint))
    throw FontError("the font \"" + fontName + "\" has no glyph for " + codepointName(codepoint));
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(&font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
    throw FontError("cannot measure " + name + ": " + TTF_GetError());
  std::shared_ptr<Sprite> sprite;
  if (maxX <= minX || maxY <= minY) {
    sprite = Sprite::fromTexture(std::make_shared<Texture>(1, 1, Color::clear()), name);
  } else {
    const Box box{minX, minY, maxX - minX, maxY - minY};
    sprite = std::make_shared<Sprite>(Sprite::PixelRect{0, 0, box.width, box.height}, name,
                                      [this, fontName, codepoint, pixelSize, box, name] {
                                        return draw(fontName, codepoint, pixelSize, box, name);
                                      });
    sprite->inkOffset = {static_cast<float>(box.left), static_cast<float>(box.bottom)};
  }
  sprite->glyphBox = {static_cast<float>(advance), static_cast<float>(TTF_FontHeight(&font))};
  return sprite;
}

std::shared_ptr<Texture> GlyphSprites::draw(const std::string& fontName, char32_t codepoint,
                                            int pixelSize, const Box& box,
                                            const std::string& name) {
  auto texture = std::make_shared<Texture>(box.width, box.height, Color::clear());
  texture->name = name;
  try {
    TTF_Font& font = fonts_.font(fontName, pixelSize);
    TTF_SetFontDirection(&font, TTF_DIRECTION_LTR);  // one glyph: no reordering to do
    SurfacePtr drawn(TTF_RenderGlyph32_Blended(&font, codepoint, SDL_Color{255, 255, 255, 255}));
    if (drawn && drawn->format->format != SDL_PIXELFORMAT_ARGB8888)
      drawn.reset(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!drawn) throw FontError("cannot draw " + name + ": " + TTF_GetError());
    // SDL_ttf puts the pen origin at the font's ascent from the top, shifted
    // right by the ink that reaches left of the origin.
    const int originX = std::max(0, -box.left);
    const int top = TTF_FontAscent(&font) - (box.bottom + box.height);
    copyBlock(*drawn, originX + box.left, top, *texture);
    ++rasterisations_;
  } catch (const FontError& e) {
    // Drawn later than it was measured, so nobody is there to catch it: an
    // empty picture and a line in the log.
    Log::error(e.what());
  }
  return texture;
}

}  // namespace engine
