#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/writing/CanvasGeometry.h"
#include "app/writing/CanvasSnapshot.h"
#include "engine/core/Component.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/RawImage.h"

namespace engine {
class RectTransform;
}

// A copy-reveal canvas: a transparent layer over a base picture. Where the
// pointer is pressed, the base picture's block around it is copied onto the
// layer at the same pixels, so painting reveals the picture. The layer can be
// cleared to transparent, saved and restored.
class PixelDuplicator : public engine::ComponentOf<PixelDuplicator> {
 public:
  struct Range {
    int x = 10;
    int y = 10;
  };

  engine::Ref<engine::RawImage> baseImage;
  engine::Ref<engine::RawImage> drawingCanvas;
  Range sampleRange;

  void awake() override;
  void update() override;
  void visitFields(engine::FieldVisitor& visitor) override;

  void ResetCanvas();
  void SaveColorState();
  // Back to the last snapshot; nothing happens before the first one.
  void Undo();

 private:
  using Pixel = CanvasGeometry::Pixel;

  void HandleInput();
  void DuplicatePixels(Pixel pos, Range range);

  std::shared_ptr<engine::Texture> baseTexture;
  engine::Ref<engine::RectTransform> myRect;
  CanvasGeometry geometry;  // corners, on-screen size and scale factors, taken once
  std::shared_ptr<engine::Texture> paintingCanvas;
  bool isMouseDown = false;
  CanvasSnapshot currentColorState;  // empty until the first snapshot
};
