#include "app/shell/AppIcon.h"

#include <algorithm>
#include <cmath>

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
constexpr float kSquareInset = 0.1f;   // margin of a square icon's letter, each side

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// How much of pixel (x, y) the rounded tile covers, with a one-pixel soft edge.
float roundedCoverage(int x, int y, int size) {
  const float half = size / 2.0f;
  const float radius = size * kCornerShare;
  const float dx = std::max(std::fabs(x + 0.5f - half) - (half - radius), 0.0f);
  const float dy = std::max(std::fabs(y + 0.5f - half) - (half - radius), 0.0f);
  const float outside = std::sqrt(dx * dx + dy * dy) - radius;
  return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

void drawTile(Texture& icon, AppIcon::Shape shape) {
  const int size = icon.width();
  const bool rounded = shape == AppIcon::Shape::Rounded;
  for (int y = 0; y < size; ++y) {
    const Color shade = mix(kTileBottom, kTileTop, static_cast<float>(y) / (size - 1));
    for (int x = 0; x < size; ++x)
      icon.setPixel(x, y, {shade.r, shade.g, shade.b, rounded ? roundedCoverage(x, y, size) : 1});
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

}  // namespace

std::shared_ptr<Texture> AppIcon::make(int size, Shape shape) {
  auto icon = std::make_shared<Texture>(size, size, Color::clear());
  icon->name = "app icon";
  drawTile(*icon, shape);
  // The letter is laid out in a square of SIDE pixels INSET from the edges.
  const int inset = shape == Shape::Square ? static_cast<int>(size * kSquareInset) : 0;
  const int side = size - 2 * inset;
  const auto alif = glyphOfHeight(U'\u0627', static_cast<int>(side * 0.56f));
  const auto fathah = glyphOfHeight(U'\u064E', static_cast<int>(side * 0.09f));
  const int alifLeft = inset + (side - alif->rect().width) / 2 + side / 20;
  const int alifBottom = inset + static_cast<int>(side * 0.17f);
  stamp(*icon, *alif, kLetter, alifLeft, alifBottom);
  // The fathah slants above and to the left of the alif, as it is written.
  stamp(*icon, *fathah, kMark, alifLeft - fathah->rect().width - side / 20,
        alifBottom + alif->rect().height - fathah->rect().height * 2);
  icon->apply();
  return icon;
}
