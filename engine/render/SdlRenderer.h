#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UiTree.h"

namespace engine {

class Image;
class RawImage;
class Runtime;
class Text;

// Draws the UI tree onto an SDL renderer, for the window and the offscreen
// target alike, in two steps. record() walks the tree during the frame and
// keeps what to draw: graphics in UiTree's draw order, each as its rect's
// corners through the full transform, with canvas-group alpha. paint() draws
// that onto the renderer, uploading textures whose version moved on. Engine
// screen coordinates have y up from the lower left; they turn into SDL's
// y-down pixels in paint() and only there.
class SdlRenderer {
 public:
  explicit SdlRenderer(RendererPtr renderer, FontLibrary& fonts = FontLibrary::shared());
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void record(const Runtime& runtime);
  // Clears and draws the last recording; the commands are flushed when it returns.
  void paint();

  SDL_Renderer* sdl() const { return renderer_.get(); }
  const TextureCache& textures() const { return textures_; }
  const TextCache& texts() const { return texts_; }

  static constexpr Color kClearColor = Color::black();

 private:
  // Texture coordinates in SDL's convention (v down) for the quad's edges.
  struct UvRect {
    float left = 0, bottom = 1, right = 1, top = 0;
  };
  using Quad = std::array<Vec3, 4>;  // lower-left, upper-left, upper-right, lower-right
  struct Item {
    std::array<Vec2, 4> corners;
    std::shared_ptr<Texture> texture;  // an engine picture, or
    SDL_Texture* label = nullptr;      // a text label's texture, or neither: plain colour
    UvRect uv;
    SDL_Color color;
    SDL_BlendMode blend;
  };

  void recordGraphic(const UiTree::Item& item);
  void recordImage(const Image& image, const Mat4& world, Color color);
  void recordRawImage(const RawImage& image, const Mat4& world, Color color);
  void recordText(const Text& text, const Mat4& world, Color color);
  void add(const Quad& quad, std::shared_ptr<Texture> texture, SDL_Texture* label, UvRect uv,
           Color color);
  // The blend of the graphic being recorded.
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  void paintItem(const Item& item, Vec2 scale, float outputHeight);

  RendererPtr renderer_;  // first: outlives the textures below
  TextureCache textures_;
  TextCache texts_;
  std::vector<UiTree::Item> tree_;  // kept between frames so recording allocates little
  std::vector<Item> items_;
  Vec2 screenSize_;
};

}  // namespace engine
