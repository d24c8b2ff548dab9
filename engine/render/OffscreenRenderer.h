#pragma once

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

// Draws into an RGBA picture in memory with SDL's software renderer: no
// display needed. Its size follows the runtime's screen size. Headless runs go
// as fast as they can, so each frame is recorded in the render step but only
// painted when someone looks at it (a screenshot, a pixel, paint()).
class OffscreenRenderer : public Renderer {
 public:
  // Throws std::runtime_error when SDL cannot make the picture or the renderer.
  OffscreenRenderer(int width, int height, FontLibrary& fonts = FontLibrary::shared());

  void onFrame(Runtime& runtime) override;
  bool saveScreenshot(const std::string& path, std::string& error) override;

  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // A pixel of the last frame, (0, 0) at the lower left like the engine's screen.
  Color pixel(int x, int y);
  // Paints the last recorded frame unless that is done already.
  void paint();
  const SdlRenderer& drawer() const { return *drawer_; }

 private:
  void resize(int width, int height);

  FontLibrary& fonts_;
  SurfacePtr surface_;  // before the drawer, which draws into it
  std::unique_ptr<SdlRenderer> drawer_;
  bool recorded_ = false;
  bool painted_ = false;
};

}  // namespace engine
