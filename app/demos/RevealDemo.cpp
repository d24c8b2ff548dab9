#include "app/demos/RevealDemo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "app/scenes/Palette.h"
#include "app/scenes/SceneWidgets.h"
#include "app/writing/PixelDuplicator.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Sprite.h"
#include "engine/render/GlyphSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Texture;
using engine::Vec2;

const Color kBackground = Palette::kPaper;
const Color kTheme = Palette::kTheme;
const Color kStripeA = Palette::kAccent;
const Color kStripeB = Color::hex(0xE9C46A);
const Color kDot = Color::hex(0xFFFDF5);
const Color kLetter = Palette::kInk;
constexpr int kPicture = 900;  // the picture and the canvas, in pixels and reference units
constexpr int kTile = 90;      // a stripe's width and a dot's spacing, in pixels
// The pattern's rows repeat this often: its dots every tile, its stripes every two.
constexpr int kPatternRows = 2 * kTile;

uint32_t pixelOf(Color c) {
  const Texture::Rgba bytes = Texture::toBytes(c);
  uint32_t pixel;
  std::memcpy(&pixel, bytes.data(), sizeof pixel);
  return pixel;
}

// Row Y of the pattern: diagonal stripes a tile wide, and a dot of radius 12
// (strictly inside) at the middle of every tile. Laid out span by span.
void patternRow(std::array<uint32_t, kPicture>& row, int y) {
  static const uint32_t stripeA = pixelOf(kStripeA), stripeB = pixelOf(kStripeB),
                        dot = pixelOf(kDot);
  for (int x = 0; x < kPicture;) {
    const int band = (x + y) / kTile;
    const int end = std::min(kPicture, (band + 1) * kTile - y);
    std::fill(row.begin() + x, row.begin() + end, band % 2 == 0 ? stripeA : stripeB);
    x = end;
  }
  constexpr int kDotRadius = 12;
  const int dy = y % kTile - kTile / 2;
  for (int dx = -kDotRadius; dx <= kDotRadius; ++dx) {
    if (dx * dx + dy * dy >= kDotRadius * kDotRadius) continue;
    for (int centre = kTile / 2; centre + dx < kPicture; centre += kTile) row[centre + dx] = dot;
  }
}

// Warm diagonal stripes with light dots, and a large ba in the middle.
std::shared_ptr<Texture> makePicture() {
  auto picture = std::make_shared<Texture>(kPicture, kPicture);
  picture->name = "reveal picture";
  const size_t rowBytes = static_cast<size_t>(kPicture) * 4;
  std::array<uint32_t, kPicture> row;
  for (int y = 0; y < std::min(kPicture, kPatternRows); ++y) {
    patternRow(row, y);
    std::memcpy(picture->bytes() + y * rowBytes, row.data(), rowBytes);
  }
  // The rest repeats those rows: a fifth of the pixels worked out, not all.
  for (int y = kPatternRows; y < kPicture; ++y)
    std::memcpy(picture->bytes() + y * rowBytes, picture->bytes() + (y - kPatternRows) * rowBytes,
                rowBytes);
  try {
    auto ba = engine::GlyphSprites::shared().glyph("arabic", U'\u0628', 640);
    const auto& ink = *ba->texture();
    picture->blendInk(ink, kLetter, (kPicture - ink.width()) / 2, (kPicture - ink.height()) / 2);
  } catch (const std::exception& e) {
    engine::Log::error(std::string("The reveal picture has no letter: ") + e.what());
  }
  return picture;
}

engine::RawImage& layer(Node& parent, const char* name, float alpha) {
  Node& node = parent.addChild(name);
  node.rect().place({0.5f, 0.5f}, {0, 60}, {kPicture, kPicture});
  auto& image = node.addComponent<engine::RawImage>();
  image.color = {1, 1, 1, alpha};
  image.raycastTarget = false;
  return image;
}

void addButton(Node& root, const char* name, const char* label, float x,
               PixelDuplicator& duplicator, void (PixelDuplicator::*action)()) {
  engine::Button& button = SceneWidgets::labelledButton(root, name, kTheme, label, 60);
  button.rect().place({0.5f, 0}, {x, 170}, {320, 150});
  button.getComponentInChildren<engine::Text>()->color = Color::white();
  button.onClick.addListener(duplicator, [&duplicator, action] { (duplicator.*action)(); });
}

}  // namespace

void RevealDemo::build(engine::Scene& scene) {
  Node& root = SceneWidgets::screenRoot(scene, kBackground);
  Node& title = root.addChild("Title");
  title.rect().place({0.5f, 1}, {0, -150}, {1000, 130});
  auto& text = title.addComponent<engine::Text>();
  text.text = "Gosok untuk melihat gambar!";
  text.font = "latin-bold";
  text.fontSize = 70;
  text.color = kTheme;

  // A faint hint of the picture under the layer that painting fills in.
  engine::RawImage& base = layer(root, "baseImage", 0.12f);
  base.texture = makePicture();
  engine::RawImage& drawing = layer(root, "drawingCanvas", 1);

  auto& duplicator = root.addComponent<PixelDuplicator>();
  duplicator.baseImage = &base;
  duplicator.drawingCanvas = &drawing;
  duplicator.sampleRange = {70, 70};  // a child's finger, not a pen
  addButton(root, "resetBtn", "Hapus", -350, duplicator, &PixelDuplicator::ResetCanvas);
  addButton(root, "saveBtn", "Simpan", 0, duplicator, &PixelDuplicator::SaveColorState);
  addButton(root, "undoBtn", "Batalkan", 350, duplicator, &PixelDuplicator::Undo);
}
