#include "app/writing/RawImageDrawer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "app/writing/SparePixels.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/RawImage.h"

using engine::Color;
using engine::Texture;

namespace {

float squared(float value) { return value * value; }

constexpr double kSameColor = 1e-10;

// The keep test of a stamp: the canvas pixel already holds the brush colour.
bool sameColor(Color a, Color b) {
  return squared(a.r - b.r) + squared(a.g - b.g) + squared(a.b - b.b) + squared(a.a - b.a) <
         kSameColor;
}

uint32_t loadPixel(const uint8_t* bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

void storePixel(uint8_t* bytes, uint32_t value) { std::memcpy(bytes, &value, sizeof value); }

// The one stored RGBA value, if any, that passes the keep test against COLOR.
// The sum of the squared differences is no smaller than any one of them, so a
// stored pixel passes only if each channel passes alone, which at most one byte
// per channel can (neighbouring bytes lie 1/255 apart).
std::optional<uint32_t> storedPixelMatching(Color color) {
  const float wanted[4] = {color.r, color.g, color.b, color.a};
  uint8_t rgba[4];
  for (int channel = 0; channel < 4; ++channel) {
    int byte = 0;
    while (byte < 256 &&
           !(squared(Texture::toFloat(static_cast<uint8_t>(byte)) - wanted[channel]) < kSameColor))
      ++byte;
    if (byte == 256) return std::nullopt;
    rgba[channel] = static_cast<uint8_t>(byte);
  }
  const Color stored{Texture::toFloat(rgba[0]), Texture::toFloat(rgba[1]),
                     Texture::toFloat(rgba[2]), Texture::toFloat(rgba[3])};
  if (!sameColor(stored, color)) return std::nullopt;
  return loadPixel(rgba);
}

// Copies COUNT brush pixels over the canvas except where the canvas holds KEEP.
// Four at a time, in a shape the compiler turns into vector instructions.
void stampRow(uint8_t* to, const uint8_t* from, int count, uint32_t keep) {
  int column = 0;
  for (; column + 4 <= count; column += 4, to += 16, from += 16) {
    uint32_t canvas[4];
    uint32_t brush[4];
    std::memcpy(canvas, to, sizeof canvas);
    std::memcpy(brush, from, sizeof brush);
    for (int i = 0; i < 4; ++i) canvas[i] = canvas[i] == keep ? canvas[i] : brush[i];
    std::memcpy(to, canvas, sizeof canvas);
  }
  for (; column < count; ++column, to += 4, from += 4)
    if (loadPixel(to) != keep) storePixel(to, loadPixel(from));
}

// The axis a Bresenham walk steps along every time, and the one it steps along
// when the error allows; the positions are the caller's coordinates.
struct MajorAxis {
  int& position;
  int end;
  int step;
  int twiceExtent;
};
struct MinorAxis {
  int& position;
  int step;
  int twiceExtent;
};

// Stamps after every step and stops one step short of the end on the major
// axis; that end starts the next segment.
template <class Stamp>
void bresenhamWalk(MajorAxis major, MinorAxis minor, const Stamp& stamp) {
  int e = minor.twiceExtent - major.twiceExtent / 2;
  while (std::abs(major.position - major.end) > 1) {
    major.position += major.step;
    if (e >= 0) {
      minor.position += minor.step;
      e -= major.twiceExtent;
    }
    e += minor.twiceExtent;
    stamp();
  }
}

}  // namespace

void RawImageDrawer::onDestroy() {
  if (myRawImage && myRawImage->texture == paintingCanvas) myRawImage->texture.reset();
  if (paintingCanvas) SparePixels::keep(paintingCanvas->release());
  paintingCanvas.reset();
  currentTextureState = {};
}

void RawImageDrawer::awake() {
  myRect = getComponent<engine::RectTransform>();
  myRawImage = getComponent<engine::RawImage>();
  if (myRect) GetWorldCorner();
  if (myRawImage && myRect) CreateCanvas();
  // A brush bigger than the canvas never paints, so one just bigger stands in
  // for any larger size, which could ask for a picture too big to make.
  const int largest = std::max(geometry.canvasWidth, geometry.canvasHeight) / 2 + 1;
  brush = Circle(std::min(brushSize / 2, largest), brushColor);
  invokeRepeating("UpdateF", 0, 1.5e-5, [this] { UpdateF(); });
}

void RawImageDrawer::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("brushSize", brushSize);
  visitor.field("brushColor", brushColor);
}

void RawImageDrawer::GetWorldCorner() { geometry = CanvasGeometry::measure(*myRect); }

void RawImageDrawer::CreateCanvas() {
  const int width = geometry.canvasWidth, height = geometry.canvasHeight;
  paintingCanvas = std::make_shared<Texture>(
      width, height, Color::white(),
      SparePixels::take(static_cast<size_t>(std::max(1, width)) * std::max(1, height) * 4));
  paintingCanvas->name = "paintingCanvas";
  myRawImage->texture = paintingCanvas;
  ResetCanvas();
}

void RawImageDrawer::UpdateF() {
  if (myRect && myRawImage) HandleInput();
}

void RawImageDrawer::HandleInput() {
  if (!engine::Input::pointerPressedThisFrame() && !engine::Input::pointerHeld()) {
    isMouseDown = false;
    return;
  }
  const Pixel p = ConvertMousePosition();
  // Outside, a stroke in progress stays in progress and keeps its last point.
  if (!MouseIsInBounds(p)) return;
  if (!isMouseDown) {
    frame1MousePos = p;
    isMouseDown = true;
  }
  if (p != frame1MousePos) DrawLine(frame1MousePos, p, brushColor);
  else PaintTexture(p);
  frame1MousePos = p;
}

RawImageDrawer::Pixel RawImageDrawer::ConvertMousePosition() const {
  return CanvasPixel(engine::Input::pointerPosition());
}

RawImageDrawer::Pixel RawImageDrawer::CanvasPixel(engine::Vec2 screen) const {
  return geometry.convert(screen);
}

void RawImageDrawer::PaintStroke(engine::Vec2 from, engine::Vec2 to) {
  if (!paintingCanvas) return;
  const Pixel a = CanvasPixel(from), b = CanvasPixel(to);
  if (!MouseIsInBounds(a) || !MouseIsInBounds(b)) return;
  if (a != b) DrawLine(a, b, brushColor);
  PaintTexture(b);
}

void RawImageDrawer::PaintPixels(const std::vector<int>& indices) {
  if (!paintingCanvas || indices.empty()) return;
  const Color c = brushColor;
  const uint8_t rgba[4] = {Texture::toByte(c.r), Texture::toByte(c.g), Texture::toByte(c.b),
                           Texture::toByte(c.a)};
  const size_t pixels = static_cast<size_t>(paintingCanvas->width()) * paintingCanvas->height();
  uint8_t* bytes = paintingCanvas->bytes();
  for (const int index : indices)
    if (index >= 0 && static_cast<size_t>(index) < pixels)
      std::memcpy(bytes + static_cast<size_t>(index) * 4, rgba, sizeof rgba);
  paintingCanvas->apply();
}

bool RawImageDrawer::MouseIsInBounds(Pixel p) const { return geometry.inBounds(p); }

std::shared_ptr<Texture> RawImageDrawer::Circle(int radius, Color color) {
  // In 64 bits: the squares of a large radius overflow an int.
  const int64_t r = radius;
  const int side = static_cast<int>(std::clamp<int64_t>(2 * r, 0, INT_MAX));
  auto circle = std::make_shared<Texture>(side, side);
  circle->name = "brush";
  circle->fill(Color::white());
  circle->apply();
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j)
      if ((r - i) * (r - i) + (r - j) * (r - j) < r * r) circle->setPixel(i, j, color);
  circle->apply();
  return circle;
}

const uint32_t* RawImageDrawer::keptPixel() {
  if (!keepTestFresh || std::memcmp(&keepTestColor, &brushColor, sizeof brushColor) != 0) {
    keepTestColor = brushColor;
    keepTestFresh = true;
    keptPixelValue = storedPixelMatching(brushColor);
  }
  return keptPixelValue ? &*keptPixelValue : nullptr;
}

void RawImageDrawer::PaintTexture(Pixel p) {
  const int canvasWidth = paintingCanvas->width();
  const int canvasHeight = paintingCanvas->height();
  if (brush->width() > canvasWidth || brush->height() > canvasHeight) {
    engine::Log::info("Brush is bigger than the canvas!");
    return;
  }
  int bw = brush->width();
  int bh = brush->height();
  int x = p.x - bw / 2;
  int y = p.y - bh / 2;
  int ox = 0;
  int oy = 0;
  if (x < 0) {
    ox = -x;
    bw += x;
    x = 0;
  }
  if (x + bw >= canvasWidth) bw = canvasWidth - x;
  if (y < 0) {
    oy = -y;
    bh += y;
    y = 0;
  }
  if (y + bh >= canvasHeight) bh = canvasHeight - y;

  // Float error in the bounds can let a point one past the edge through.
  if (bw <= 0 || bh <= 0) {
    paintingCanvas->apply(Texture::Block{});
    return;
  }
  // Straight on the bytes: a float colour read from the texture and written back
  // is the same byte, so this is the block read, keep test and write, without
  // allocating. With no stored pixel passing the keep test, the stamp is the
  // plain block copy that the copy-reveal canvas makes too.
  const uint32_t* kept = keptPixel();
  const Texture::Block stamped{x, y, bw, bh};
  if (!kept) {
    paintingCanvas->copyBlock(*brush, ox, oy, x, y, bw, bh);
    paintingCanvas->apply(stamped);
    return;
  }
  uint8_t* canvas = paintingCanvas->bytes();
  const uint8_t* stamp = brush->bytes();
  for (int row = 0; row < bh; ++row) {
    uint8_t* to = canvas + (static_cast<size_t>(y + row) * canvasWidth + x) * 4;
    const uint8_t* from = stamp + (static_cast<size_t>(oy + row) * brush->width() + ox) * 4;
    stampRow(to, from, bw, *kept);
  }
  paintingCanvas->apply(stamped);
}

void RawImageDrawer::DrawLine(Pixel from, Pixel to, Color color) {
  int x1 = from.x;
  int y1 = from.y;
  const int x2 = to.x;
  const int y2 = to.y;
  paintingCanvas->setPixel(x1, y1, color);
  paintingCanvas->markChanged({x1, y1, 1, 1});
  const int dx2 = 2 * std::abs(x2 - x1);
  const int dy2 = 2 * std::abs(y2 - y1);
  const int sx = x2 < x1 ? -1 : 1;
  const int sy = y2 < y1 ? -1 : 1;
  const auto stamp = [&] { PaintTexture({x1, y1}); };
  if (dy2 < dx2) bresenhamWalk({x1, x2, sx, dx2}, {y1, sy, dy2}, stamp);
  else bresenhamWalk({y1, y2, sy, dy2}, {x1, sx, dx2}, stamp);
}

void RawImageDrawer::ResetCanvas() {
  if (!paintingCanvas) return;
  paintingCanvas->fill(Color::white());
  SaveState();
  paintingCanvas->apply();
}

void RawImageDrawer::SaveState() {
  if (paintingCanvas) currentTextureState.take(*paintingCanvas);
}

void RawImageDrawer::Undo() {
  if (paintingCanvas && currentTextureState.restore(*paintingCanvas)) paintingCanvas->apply();
}

void RawImageDrawer::Fill() {
  if (!paintingCanvas) return;
  paintingCanvas->fill(brushColor);
  paintingCanvas->apply();
}
