#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlVideo.h"

namespace engine {

// A resizable window that shows each frame in which the picture changed, and
// paints only the parts of it that changed (SdlRenderer::damage): a frame
// that would paint what the window shows already is neither painted nor
// presented. SDL's software renderer paints into the window's own surface,
// which keeps the last frame, and presents the changed parts alone; other
// renderers paint into a picture of the window's size kept on the renderer,
// copied to the window at each present. Throws std::runtime_error when no
// window can be opened.
class WindowRenderer : public Renderer {
 public:
  // How the window's size counts. Points: a desktop window, resizable, its
  // drawable larger on a high-density screen. Pixels: the window's size is
  // its pixels, set by its host (a page's canvas, which the page's style shows
  // at the page's size: every renderer then draws at the device's pixels).
  enum class Sizing { Points, Pixels };

  WindowRenderer(const std::string& title, int width, int height, Sizing sizing = Sizing::Points);

  void onFrame(Runtime& runtime) override;
  void onSceneUnload(Runtime&) override { drawer_->forgetScene(); }
  // Paints the last frame again and reads it back before it is shown.
  bool saveScreenshot(const std::string& path, std::string& error) override;

  SDL_Window* window() const { return window_.get(); }
  // The picture the window system shows for the window (title bar, task bar).
  void setIcon(const Texture& icon);
  // The drawable size in pixels (larger than the window's size on high-density screens).
  Vec2 outputSize() const;
  Vec2 windowSize() const;
  // Presenting waits for the display (SDL's software renderer never does).
  bool hasVsync() const { return vsync_; }
  // The display's frame time, 1/60 s where it does not say.
  double refreshSeconds() const;
  // The last frame was painted and presented; frames presented so far.
  bool presentedLastFrame() const { return presentedLast_; }
  long presentedFrames() const { return presented_; }
  // The window lost its picture (uncovered, resized, shown again): the next
  // frame is painted whole, whatever it shows.
  void repaint() { drawer_->forgetPaint(); }
  const SdlRenderer& drawer() const { return *drawer_; }

 private:
  // Makes sure of the picture frames are painted on; false when there is none
  // that keeps the frame before, so a frame must be painted whole.
  bool keepPicture();
  void show(const std::vector<SDL_Rect>& damage);

  SdlVideo video_;  // first: outlives the window
  WindowPtr window_;
  std::unique_ptr<SdlRenderer> drawer_;
  SdlTexturePtr kept_;  // the frame, for a renderer whose window does not keep it
  int keptWidth_ = 0, keptHeight_ = 0;
  bool software_ = false;
  bool recorded_ = false;
  bool vsync_ = false;
  bool presentedLast_ = false;
  long presented_ = 0;
};

}  // namespace engine
