#include "engine/render/GlyphSprites.h"

#include <algorithm>
#include <cstdio>

#include "engine/gfx/SurfaceConverter.h"

namespace engine {

namespace {
struct InkBox {
  int left, top, right, bottom;  // surface pixels, top row 0, right and bottom exclusive
  bool empty() const { return right <= left || bottom <= top; }
};

InkBox findInk(const SDL_Surface& rgba) {
  InkBox box{rgba.w, rgba.h, 0, 0};
  for (int y = 0; y < rgba.h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba.pixels) + static_cast<size_t>(y) * rgba.pitch;
    for (int x = 0; x < rgba.w; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x + 1);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

std::string codepointName(char32_t codepoint) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codepoint));
  return name;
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
  if (found != made_.end()) return found->second;
  auto sprite = render(font, codepoint, pixelSize);
  made_.emplace(std::move(key), sprite);
  return sprite;
}

std::shared_ptr<Sprite> GlyphSprites::render(const std::string& fontName, char32_t codepoint,
                                             int pixelSize) {
  TTF_Font& font = fonts_.font(fontName, pixelSize);
  const std::string name = fontName + " " + codepointName(codepoint) + " " +
                           std::to_string(pixelSize) + "px";
  if (!TTF_GlyphIsProvided32(&font, codepoint))
    throw FontError("the font \"" + fontName + "\" has no glyph for " + codepointName(codepoint));
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  TTF_GlyphMetrics32(&font, codepoint, &minX, &maxX, &minY, &maxY, &advance);

  TTF_SetFontDirection(&font, TTF_DIRECTION_LTR);  // one glyph: no reordering to do
  SurfacePtr drawn(TTF_RenderGlyph32_Blended(&font, codepoint, SDL_Color{255, 255, 255, 255}));
  SurfacePtr rgba = drawn ? SurfaceConverter::toRgba(*drawn) : nullptr;
  if (!rgba) throw FontError("cannot draw " + name + ": " + TTF_GetError());

  // SDL_ttf puts the pen origin at the font's ascent from the top, shifted
  // right by the ink that reaches left of the origin.
  const int originX = std::max(0, -minX);
  const int baselineFromTop = TTF_FontAscent(&font);
  const InkBox ink = findInk(*rgba);
  std::shared_ptr<Sprite> sprite;
  if (ink.empty()) {
    sprite = Sprite::fromTexture(std::make_shared<Texture>(1, 1, Color::clear()), name);
  } else {
    auto texture = SurfaceConverter::toTexture(*rgba, ink.left, ink.top, ink.right - ink.left,
                                               ink.bottom - ink.top);
    texture->name = name;
    sprite = Sprite::fromTexture(std::move(texture), name);
    sprite->inkOffset = {static_cast<float>(ink.left - originX),
                         static_cast<float>(baselineFromTop - ink.bottom)};
  }
  sprite->glyphBox = {static_cast<float>(advance), static_cast<float>(TTF_FontHeight(&font))};
  return sprite;
}

}  // namespace engine
