#include "engine/render/WindowRenderer.h"

#include <stdexcept>

#include "engine/gfx/PngLoader.h"
#include "engine/render/SurfaceConverter.h"

namespace engine {

void WindowRenderer::setIcon(const Texture& icon) {
  SurfacePtr surface = SurfaceConverter::toSurface(icon);
  SDL_SetWindowIcon(window_.get(), surface.get());
}

namespace {
// SDL's software renderer draws into the window's surface, which SDL by default
// hands to the screen through a texture of an accelerated renderer; where that
// is itself done in software (a virtual display) showing a tall window costs
// more than drawing it. A plain framebuffer shows it with one copy.
void drawIntoPlainFramebuffer() {
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}
}  // namespace

WindowRenderer::WindowRenderer(const std::string& title, int width, int height, Sizing sizing) {
  const Uint32 flags =
      sizing == Sizing::Points ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : Uint32{0};
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 width, height, flags));
  if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && SDL_strcasecmp(driver, "software") == 0) drawIntoPlainFramebuffer();
  RendererPtr renderer(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_PRESENTVSYNC));
  if (!renderer) {
    drawIntoPlainFramebuffer();
    renderer.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!renderer)
    throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
  SDL_RendererInfo info;
  const bool known = SDL_GetRendererInfo(renderer.get(), &info) == 0;
  vsync_ = known && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  software_ = known && (info.flags & SDL_RENDERER_SOFTWARE);
  drawer_ = std::make_unique<SdlRenderer>(std::move(renderer));
}

void WindowRenderer::onFrame(Runtime& runtime) {
  // Drawing in software onto the window's own pixels (made again when the
  // window changes size): copies match their layout, and a big picture shown
  // pixel for pixel goes straight onto them.
  if (software_)
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_.get())) {
      drawer_->setTargetFormat(surface->format->format);
      drawer_->setDirectTarget(surface);
    }
  drawer_->record(runtime);
  // Software drawing keeps the window's pixels: only what changed is painted
  // and handed to the screen.
  if (software_ && recorded_ && !repaint_) {
    const SDL_Rect changed = drawer_->paintChanges();
    if (changed.w <= 0 || changed.h <= 0) return;
    SDL_RenderFlush(drawer_->sdl());
    SDL_UpdateWindowSurfaceRects(window_.get(), &changed, 1);
    return;
  }
  // A frame that shows nothing new is not painted again.
  if (recorded_ && !repaint_ && !drawer_->changedSincePaint()) return;
  drawer_->paint();
  recorded_ = true;
  repaint_ = false;
  SDL_RenderPresent(drawer_->sdl());
}

bool WindowRenderer::saveScreenshot(const std::string& path, std::string& error) {
  if (!recorded_) {
    error = "no frame has been drawn yet";
    return false;
  }
  drawer_->paint();
  const Vec2 size = outputSize();
  SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(size.x), static_cast<int>(size.y), 32, SDL_PIXELFORMAT_RGBA32));
  if (!shot || SDL_RenderReadPixels(drawer_->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                    shot->pitch) != 0) {
    error = SDL_GetError();
    return false;
  }
  return PngLoader::write(static_cast<const uint8_t*>(shot->pixels), shot->w, shot->h, shot->pitch,
                          path, error);
}

Vec2 WindowRenderer::outputSize() const {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(drawer_->sdl(), &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

Vec2 WindowRenderer::windowSize() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace engine
