#include "app/shell/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "app/writing/CanvasSnapshot.h"
#include "engine/gfx/Sprite.h"
#include "engine/render/GlyphSprites.h"

namespace {

using engine::Color;
using engine::Texture;

const Color kTileTop = Color::hex(0x3BB3A4);
const Color kTileBottom = Color::hex(0x21867A);
const Color kLetter = Color::hex(0xFFFDF5);
const Color kMark = Color::hex(0xF4A261);
constexpr float kCornerShare = 0.22f;  // corner radius as a share of the side

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// How much of pixel (x, y) the rounded tile covers, with a one-pixel soft edge.
float tileCoverage(int x, int y, int size) {
  const float half = size / 2.0f;
  const float radius = size * kCornerShare;
  const float dx = std::max(std::fabs(x + 0.5f - half) - (half - radius), 0.0f);
  const float dy = std::max(std::fabs(y + 0.5f - half) - (half - radius), 0.0f);
  const float outside = std::sqrt(dx * dx + dy * dy) - radius;
  return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

// Byte for byte what setPixel would store, a row's shade worked out once.
void drawTile(Texture& icon) {
  const int size = icon.width();
  uint8_t* pixel = icon.bytes();
  for (int y = 0; y < size; ++y) {
    const Color shade = mix(kTileBottom, kTileTop, static_cast<float>(y) / (size - 1));
    const uint8_t rgb[3] = {Texture::toByte(shade.r), Texture::toByte(shade.g),
                            Texture::toByte(shade.b)};
    for (int x = 0; x < size; ++x, pixel += 4) {
      const float coverage = tileCoverage(x, y, size);
      std::copy(rgb, rgb + 3, pixel);
      pixel[3] = coverage >= 1 ? 255 : Texture::toByte(coverage);
    }
  }
}

// Lays SPRITE's ink over the icon in COLOR with its lower-left at (left, bottom).
void stamp(Texture& icon, const engine::Sprite& sprite, Color color, int left, int bottom) {
  icon.blendInk(*sprite.texture(), color, left, bottom);
}

// The glyph at the pixel size that makes its ink HEIGHT pixels tall.
std::shared_ptr<engine::Sprite> glyphOfHeight(char32_t codepoint, int height) {
  auto& glyphs = engine::GlyphSprites::shared();
  auto probe = glyphs.glyph("arabic", codepoint, height);
  const int inkHeight = std::max(1, probe->rect().height);
  return glyphs.glyph("arabic", codepoint, std::max(8, height * height / inkHeight));
}

// Each size drawn so far, as runs of equal pixels: a few kilobytes where the
// picture takes megabytes, and the splash and the menu build in a frame.
std::map<int, CanvasSnapshot>& drawnIcons() {
  static std::map<int, CanvasSnapshot> icons;
  return icons;
}

std::shared_ptr<Texture> draw(int size) {
  auto icon = std::make_shared<Texture>(size, size, Color::clear());
  drawTile(*icon);
  const auto alif = glyphOfHeight(U'\u0627', static_cast<int>(size * 0.56f));
  const auto fathah = glyphOfHeight(U'\u064E', static_cast<int>(size * 0.09f));
  const int alifLeft = (size - alif->rect().width) / 2 + size / 20;
  const int alifBottom = static_cast<int>(size * 0.17f);
  stamp(*icon, *alif, kLetter, alifLeft, alifBottom);
  // The fathah slants above and to the left of the alif, as it is written.
  stamp(*icon, *fathah, kMark, alifLeft - fathah->rect().width - size / 20,
        alifBottom + alif->rect().height - fathah->rect().height * 2);
  return icon;
}

}  // namespace

std::shared_ptr<Texture> AppIcon::make(int size) {
  CanvasSnapshot& drawn = drawnIcons()[size];
  std::shared_ptr<Texture> icon;
  if (drawn.empty()) {
    icon = draw(size);
    drawn.take(*icon);
  } else {
    icon = std::make_shared<Texture>(size, size, Color::clear());
    drawn.restore(*icon);
  }
  icon->name = "app icon";
  icon->apply();
  return icon;
}
