#include "engine/render/OffscreenRenderer.h"

#include <cstring>
#include <stdexcept>

#include <SDL2/SDL_image.h>

#include "engine/core/Runtime.h"

namespace engine {

OffscreenRenderer::OffscreenRenderer(int width, int height, FontLibrary& fonts)
    : width_(width), height_(height), drawer_(std::make_unique<SdlRenderer>(nullptr, fonts)) {}

void OffscreenRenderer::makeTarget() {
  if (surface_) return;
  // ARGB8888: the order SDL's software blits are quickest with.
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface)
    throw std::runtime_error("cannot make a " + std::to_string(width_) + " x " +
                             std::to_string(height_) + " offscreen picture: " + SDL_GetError());
  RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer)
    throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
  surface_ = std::move(surface);
  drawer_->setRenderer(std::move(renderer));
}

void OffscreenRenderer::onFrame(Runtime& runtime) {
  if (runtime.screenWidth() != width_ || runtime.screenHeight() != height_) {
    // A new size needs a new picture, made at the next paint.
    drawer_->setRenderer(nullptr);
    surface_.reset();
    width_ = runtime.screenWidth();
    height_ = runtime.screenHeight();
  }
  drawer_->record(runtime);
  recorded_ = true;
  painted_ = false;
}

void OffscreenRenderer::onSceneUnload(Runtime&) { drawer_->forgetLabels(); }

void OffscreenRenderer::paint() {
  if (painted_ && surface_) return;
  makeTarget();
  drawer_->paint();
  painted_ = true;
}

bool OffscreenRenderer::saveScreenshot(const std::string& path, std::string& error) {
  if (!recorded_) {
    error = "no frame has been drawn yet";
    return false;
  }
  try {
    paint();
  } catch (const std::runtime_error& e) {
    error = e.what();
    return false;
  }
  // PNG keeps RGBA bytes. Swapping red and blue in place and back costs no
  // second picture, where a converted copy would double the memory for a moment.
  swapRedAndBlue();
  SurfacePtr rgba(SDL_CreateRGBSurfaceWithFormatFrom(surface_->pixels, surface_->w, surface_->h, 32,
                                                     surface_->pitch, SDL_PIXELFORMAT_RGBA32));
  const bool saved = rgba && IMG_SavePNG(rgba.get(), path.c_str()) == 0;
  if (!saved) error = rgba ? IMG_GetError() : SDL_GetError();
  swapRedAndBlue();
  return saved;
}

void OffscreenRenderer::swapRedAndBlue() {
  for (int y = 0; y < surface_->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                            static_cast<size_t>(y) * surface_->pitch);
    for (int x = 0; x < surface_->w; ++x) {
      const uint32_t p = row[x];
      row[x] = (p & 0xFF00FF00u) | (p & 0x00FF0000u) >> 16 | (p & 0x000000FFu) << 16;
    }
  }
}

Color OffscreenRenderer::pixel(int x, int y) {
  paint();
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::clear();
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) +
                    static_cast<size_t>(surface_->h - 1 - y) * surface_->pitch;
  uint32_t p;
  std::memcpy(&p, row + x * 4, sizeof p);
  return {Texture::toFloat(static_cast<uint8_t>(p >> 16)), Texture::toFloat(static_cast<uint8_t>(p >> 8)),
          Texture::toFloat(static_cast<uint8_t>(p)), Texture::toFloat(static_cast<uint8_t>(p >> 24))};
}

}  // namespace engine
