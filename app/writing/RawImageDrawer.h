#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/writing/CanvasGeometry.h"
#include "app/writing/CanvasSnapshot.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"

namespace engine {
class RawImage;
class RectTransform;
}  // namespace engine

// Turns the RawImage on its node into a canvas painted with a round brush while
// the primary pointer is pressed over it, with a snapshot to undo to.
class RawImageDrawer : public engine::ComponentOf<RawImageDrawer> {
 public:
  // A canvas pixel.
  using Pixel = CanvasGeometry::Pixel;

  int brushSize = 50;  // diameter; the disc's radius is brushSize / 2
  engine::Color brushColor = engine::Color::black();

  void awake() override;
  void visitFields(engine::FieldVisitor& visitor) override;

  void ResetCanvas();
  void SaveState();
  void Undo();
  void Fill();
  // A 2r x 2r opaque white square holding a disc of COLOR centred on pixel (r, r).
  static std::shared_ptr<engine::Texture> Circle(int radius, engine::Color color);

  // The canvas pixel under a screen point, as the pointer is mapped.
  Pixel CanvasPixel(engine::Vec2 screen) const;
  // Paints the pixels at INDICES (y * width + x) in the brush colour.
  void PaintPixels(const std::vector<int>& indices);
  // Paints from one screen point to another as a finger dragged there would,
  // the end stamped too (a demonstration's pen).
  void PaintStroke(engine::Vec2 from, engine::Vec2 to);

 private:
  void GetWorldCorner();
  void CreateCanvas();
  void UpdateF();
  void HandleInput();
  Pixel ConvertMousePosition() const;
  bool MouseIsInBounds(Pixel p) const;
  void PaintTexture(Pixel p);
  void DrawLine(Pixel from, Pixel to, engine::Color color);
  // The one stored RGBA value, if any, that the keep test takes for brushColor.
  const uint32_t* keptPixel();

  engine::Ref<engine::RawImage> myRawImage;
  engine::Ref<engine::RectTransform> myRect;
  // The corners (bottomLeft, topRight), on-screen width and height and the
  // scale factors (scalerX, scalerY), taken once, at creation.
  CanvasGeometry geometry;
  std::shared_ptr<engine::Texture> paintingCanvas;
  bool isMouseDown = false;
  Pixel frame1MousePos;
  std::shared_ptr<engine::Texture> brush;
  // The canvas's bytes as runs of equal pixels: the whole picture, at a small
  // share of its size.
  CanvasSnapshot currentTextureState;

  // Cache of keptPixel(), refreshed when brushColor changes.
  engine::Color keepTestColor;
  bool keepTestFresh = false;
  std::optional<uint32_t> keptPixelValue;
};
