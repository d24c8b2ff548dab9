#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/gfx/SdlHandles.h"
#include "engine/gfx/TextCache.h"
#include "engine/gfx/TextureCache.h"

namespace engine {

class Graphic;
class Image;
class RawImage;
class Runtime;
class Text;

// Draws the UI tree onto an SDL renderer, for the window and the offscreen
// target alike: graphics in UiTree's draw order, each through its rect's full
// transform, with canvas-group alpha. Engine screen coordinates have y up
// from the lower left; they turn into SDL's y-down pixels here and only here.
class SdlRenderer {
 public:
  explicit SdlRenderer(RendererPtr renderer, FontLibrary& fonts = FontLibrary::shared());
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears and draws the whole UI; the commands are flushed when it returns.
  void draw(const Runtime& runtime);

  SDL_Renderer* sdl() const { return renderer_.get(); }
  const TextureCache& textures() const { return textures_; }
  const TextCache& texts() const { return texts_; }

  static constexpr Color kClearColor = Color::black();

 private:
  // Texture coordinates in SDL's convention for the quad's edges.
  struct UvRect {
    float left = 0, bottom = 1, right = 1, top = 0;
  };
  using Quad = std::array<Vec3, 4>;  // lower-left, upper-left, upper-right, lower-right

  void drawGraphic(const Graphic& graphic, float alpha);
  void drawImage(const Image& image, Color color);
  void drawRawImage(const RawImage& image, Color color);
  void drawText(const Text& text, Color color);
  void drawQuad(const Quad& quad, SDL_Texture* texture, UvRect uv, Color color);
  SDL_FPoint toSdl(Vec3 point) const;

  RendererPtr renderer_;  // first: outlives the textures below
  TextureCache textures_;
  TextCache texts_;
  float outputHeight_ = 0;
};

}  // namespace engine
