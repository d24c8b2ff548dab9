#include "app/shell/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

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

// The columns at each side that lie in a rounded corner; between them a row's
// coverage is that of its middle.
int cornerColumns(int size, AppIcon::Shape shape) {
  if (shape == AppIcon::Shape::Square) return 0;
  const float half = size / 2.0f;
  const float straight = half - size * kCornerShare;
  int columns = 0;
  while (columns < size / 2 && std::fabs(columns + 0.5f - half) > straight) ++columns;
  return columns;
}

void putPixel(uint8_t* pixel, const uint8_t (&rgb)[3], float coverage) {
  std::copy(rgb, rgb + 3, pixel);
  pixel[3] = coverage >= 1 ? 255 : Texture::toByte(coverage);
}

// Byte for byte what setPixel would store; a row's shade and its run between
// the corners are worked out once, since the start-up draws this picture.
void drawTile(Texture& icon, AppIcon::Shape shape) {
  const int size = icon.width();
  const int corner = cornerColumns(size, shape);
  auto coverage = [&](int x, int y) {
    return shape == AppIcon::Shape::Square ? 1 : roundedCoverage(x, y, size);
  };
  for (int y = 0; y < size; ++y) {
    const Color shade = mix(kTileBottom, kTileTop, static_cast<float>(y) / (size - 1));
    const uint8_t rgb[3] = {Texture::toByte(shade.r), Texture::toByte(shade.g),
                            Texture::toByte(shade.b)};
    uint8_t* row = icon.bytes() + static_cast<size_t>(y) * size * 4;
    uint8_t middle[4];
    putPixel(middle, rgb, coverage(size / 2, y));
    for (int x = corner; x < size - corner; ++x) std::copy(middle, middle + 4, row + x * 4);
    for (int x = 0; x < corner; ++x) {
      putPixel(row + x * 4, rgb, coverage(x, y));
      putPixel(row + (size - 1 - x) * 4, rgb, coverage(size - 1 - x, y));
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
std::map<std::pair<int, AppIcon::Shape>, CanvasSnapshot>& drawnIcons() {
  static std::map<std::pair<int, AppIcon::Shape>, CanvasSnapshot> icons;
  return icons;
}

std::shared_ptr<Texture> draw(int size, AppIcon::Shape shape) {
  auto icon = std::make_shared<Texture>(size, size, Color::clear());
  drawTile(*icon, shape);
  // The letter is laid out in a square of SIDE pixels INSET from the edges.
  const int inset = shape == AppIcon::Shape::Square ? static_cast<int>(size * kSquareInset) : 0;
  const int side = size - 2 * inset;
  const auto alif = glyphOfHeight(U'\u0627', static_cast<int>(side * 0.56f));
  const auto fathah = glyphOfHeight(U'\u064E', static_cast<int>(side * 0.09f));
  const int alifLeft = inset + (side - alif->rect().width) / 2 + side / 20;
  const int alifBottom = inset + static_cast<int>(side * 0.17f);
  stamp(*icon, *alif, kLetter, alifLeft, alifBottom);
  // The fathah slants above and to the left of the alif, as it is written.
  stamp(*icon, *fathah, kMark, alifLeft - fathah->rect().width - side / 20,
        alifBottom + alif->rect().height - fathah->rect().height * 2);
  return icon;
}

}  // namespace

std::shared_ptr<Texture> AppIcon::make(int size, Shape shape) {
  CanvasSnapshot& drawn = drawnIcons()[{size, shape}];
  std::shared_ptr<Texture> icon;
  if (drawn.empty()) {
    icon = draw(size, shape);
    drawn.take(*icon);
  } else {
    icon = std::make_shared<Texture>(size, size, Color::clear());
    drawn.restore(*icon);
  }
  icon->name = "app icon";
  icon->apply();
  return icon;
}
