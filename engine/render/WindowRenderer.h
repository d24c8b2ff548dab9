#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlVideo.h"

namespace engine {

// A resizable window that shows each frame. Throws std::runtime_error when no
// window can be opened.
class WindowRenderer : public Renderer {
 public:
  // How the window's size counts. Points: a desktop window, resizable, its
  // drawable larger on a high-density screen. Pixels: the window's size is
  // its pixels, set by its host (a page's canvas, which the page's style shows
  // at the page's size: every renderer then draws at the device's pixels).
  enum class Sizing { Points, Pixels };

  WindowRenderer(const std::string& title, int width, int height, Sizing sizing = Sizing::Points);

  // Paints the frame, unless it shows nothing the last one did not.
  void onFrame(Runtime& runtime) override;
  // The next frame is painted whatever it shows (the window was uncovered,
  // resized or shown again, and what it showed may be gone).
  void repaint() { repaint_ = true; }
  void onSceneUnload(Runtime&) override { drawer_->forgetScene(); }
  // Paints the last frame again and reads it back before it is shown.
  bool saveScreenshot(const std::string& path, std::string& error) override;

  SDL_Window* window() const { return window_.get(); }
  // The picture the window system shows for the window (title bar, task bar).
  void setIcon(const Texture& icon);
  // The drawable size in pixels (larger than the window's size on high-density screens).
  Vec2 outputSize() const;
  Vec2 windowSize() const;
  bool hasVsync() const { return vsync_; }
  const SdlRenderer& drawer() const { return *drawer_; }

 private:
  SdlVideo video_;  // first: outlives the window
  WindowPtr window_;
  std::unique_ptr<SdlRenderer> drawer_;
  bool recorded_ = false;
  bool vsync_ = false;
  bool software_ = false;
  bool repaint_ = false;
};

}  // namespace engine
