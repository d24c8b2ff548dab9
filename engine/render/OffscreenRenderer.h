#pragma once

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

// Draws with SDL's software renderer into memory: no display needed. Its size
// follows the runtime's screen size. Headless runs go as fast as they can, so
// each frame is recorded in the render step but only painted when someone
// looks at it (a screenshot, a pixel, paint()). It paints a strip of rows at a
// time into a picture of about a megabyte, made at the first paint, and a
// screenshot is written strip by strip, so a tall screen never needs a whole
// picture in memory; pictures shown pixel for pixel are copied straight from
// their textures' bytes.
class OffscreenRenderer : public Renderer {
 public:
  OffscreenRenderer(int width, int height, FontLibrary& fonts = FontLibrary::shared());

  void onFrame(Runtime& runtime) override;
  void onSceneUnload(Runtime& runtime) override;
  bool saveScreenshot(const std::string& path, std::string& error) override;

  int width() const { return width_; }
  int height() const { return height_; }
  // A pixel of the last frame, (0, 0) at the lower left like the engine's screen.
  Color pixel(int x, int y);
  // Paints the whole of the last recorded frame, a strip at a time. Throws
  // std::runtime_error when SDL cannot make the strip or the renderer.
  void paint();
  const SdlRenderer& drawer() const { return *drawer_; }

  // The rows a strip holds at the current size.
  int stripRows() const;

 private:
  void makeTarget();
  // Paints the strip holding SDL row ROW (counted from the top) unless it is painted already.
  void paintStripOf(int row);

  int width_;
  int height_;
  SurfacePtr strip_;  // before the drawer, whose renderer draws into it
  std::unique_ptr<SdlRenderer> drawer_;
  bool recorded_ = false;
  bool paintBegun_ = false;  // the recording's first strip has been painted
  int paintedTop_ = -1;      // the first row of the strip painted last, or -1
};

}  // namespace engine
