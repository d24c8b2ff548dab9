#pragma once

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

// Draws into a picture in memory with SDL's software renderer: no
// display needed. Its size follows the runtime's screen size. Headless runs go
// as fast as they can, so each frame is recorded in the render step but only
// painted when someone looks at it (a screenshot, a pixel, paint()); the
// picture and the renderer are made at the first paint, and a run that never
// looks has neither.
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
  // Paints the last recorded frame unless that is done already. Throws
  // std::runtime_error when SDL cannot make the picture or the renderer.
  void paint();
  const SdlRenderer& drawer() const { return *drawer_; }

 private:
  void makeTarget();
  void swapRedAndBlue();

  int width_;
  int height_;
  SurfacePtr surface_;  // before the drawer, whose renderer draws into it
  std::unique_ptr<SdlRenderer> drawer_;
  bool recorded_ = false;
  bool painted_ = false;
};

}  // namespace engine
