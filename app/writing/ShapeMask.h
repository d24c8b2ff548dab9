#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class RawImage;
class Texture;
}  // namespace engine

// Covers what lies under its rect, in COLOR, everywhere but the shape of the
// images it follows widened by WIDEN: laid over a tracing canvas, it lets the
// paint show only on the letter, and a fill colours just the letter. The
// picture is worked out once, when it is created, from where the images sit
// then, and shown by the RawImage on its own node; drawing it costs a frame
// nothing more than any picture.
class ShapeMask : public engine::ComponentOf<ShapeMask> {
 public:
  std::vector<engine::Ref<engine::Image>> shapes;
  // How far the shape reaches past the ink, in the picture's pixels.
  float widen = 12;
  // Where the widened outlines of two separate pieces of ink (two bars, a dot
  // and the body) would run into each other, this much is left covered.
  float seam = 10;
  engine::Color color = engine::Color::white();

  void awake() override;
  void visitFields(engine::FieldVisitor& visitor) override;

  // Whether a pixel of the picture lets what lies under it show.
  bool open(int x, int y) const;
  // The open pixels that pixel (X, Y) is part of, row by row from the bottom
  // (y * width + x): one piece of ink, widened, such as a dot. None when it is
  // covered.
  std::vector<int> openRegion(int x, int y) const;

 private:
  std::shared_ptr<engine::Texture> texture;
};
