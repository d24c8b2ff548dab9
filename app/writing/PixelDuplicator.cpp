/*
 * Copies blocks of a base texture onto a transparent canvas texture where the pointer is pressed.
 * awake measures the rectangle, makes the canvas and picks up the base texture; update then polls
 * the pointer, maps it to a canvas pixel and copies at most one block a call. Reset, save and undo
 * act on the canvas alone.
 */
#include "app/writing/PixelDuplicator.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"

namespace {
const engine::Color kClear{1, 1, 1, 0};  // white, fully transparent
}

void PixelDuplicator::awake() {
  if (drawingCanvas) myRect = &drawingCanvas->rect();
  if (myRect) geometry = CanvasGeometry::measure(*myRect);
  if (drawingCanvas && myRect) {
    // Made as clear as ResetCanvas leaves it, so that its fill has nothing to do.
    paintingCanvas =
        std::make_shared<engine::Texture>(geometry.canvasWidth, geometry.canvasHeight, kClear);
    paintingCanvas->name = "paintingCanvas";
    drawingCanvas->texture = paintingCanvas;
    ResetCanvas();
  }
  // Read once: a texture given to baseImage after this is not picked up, and without one update
  // does nothing.
  if (baseImage) baseTexture = baseImage->texture;
}

void PixelDuplicator::update() {
  if (myRect && drawingCanvas && baseImage && paintingCanvas && baseTexture) HandleInput();
}

void PixelDuplicator::HandleInput() {
  if (!engine::Input::pointerPressedThisFrame() && !engine::Input::pointerHeld()) {
    isMouseDown = false;
    return;
  }
  const Pixel p = geometry.convert(engine::Input::pointerPosition());
  if (!geometry.inBounds(p)) return;
  isMouseDown = true;
  DuplicatePixels(p, sampleRange);
}

void PixelDuplicator::DuplicatePixels(Pixel pos, Range range) {
  // At the low edges the block moves inward at full size: with a range of 10, position 3 gives 3 -
  // 5 = -2, so x becomes 0 and the width stays 10.
  const int x = std::max(0, pos.x - range.x / 2);
  const int y = std::max(0, pos.y - range.y / 2);
  int bw = range.x;
  int bh = range.y;
  // At the high edges it is cut instead, to the smaller texture: position 98 on widths of 100
  // gives x 93 and a width of 7.
  if (x + bw >= paintingCanvas->width()) bw = paintingCanvas->width() - x;
  if (x + bw >= baseTexture->width()) bw = baseTexture->width() - x;
  if (y + bh >= paintingCanvas->height()) bh = paintingCanvas->height() - y;
  if (y + bh >= baseTexture->height()) bh = baseTexture->height() - y;
  // Beyond the base picture the block is empty: nothing to copy.
  if (bw <= 0 || bh <= 0) return;
  paintingCanvas->copyBlock(*baseTexture, x, y, x, y, bw, bh);
  paintingCanvas->apply(engine::Texture::Block{x, y, bw, bh});
}

void PixelDuplicator::ResetCanvas() {
  if (!paintingCanvas) return;
  paintingCanvas->fill(kClear);
  paintingCanvas->apply();
}

void PixelDuplicator::SaveColorState() {
  if (paintingCanvas) currentColorState.take(*paintingCanvas);
}

void PixelDuplicator::Undo() {
  // apply is skipped when restore reports that nothing was put back.
  if (paintingCanvas && currentColorState.restore(*paintingCanvas)) paintingCanvas->apply();
}

void PixelDuplicator::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("baseImage", baseImage);
  visitor.field("drawingCanvas", drawingCanvas);
  visitor.field("sampleRangeX", sampleRange.x);
  visitor.field("sampleRangeY", sampleRange.y);
}
