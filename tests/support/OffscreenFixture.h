#pragma once

#include <functional>
#include <memory>
#include <string>

#include <SDL2/SDL_image.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/host/Player.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SdlHandles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/SceneFixture.h"

namespace gfx_testing {

// A headless player with the offscreen renderer over a scene of one canvas
// that the test fills; small screens keep the software renderer quick.
struct OffscreenScene {
  std::unique_ptr<engine::Player> player;
  engine::OffscreenRenderer* renderer = nullptr;

  using CanvasBuilder = std::function<void(engine::Node& canvas)>;
  using SceneBuilder = std::function<void(engine::Scene& scene, engine::Node& canvas)>;

  explicit OffscreenScene(CanvasBuilder build, int width = 216, int height = 384,
                          engine::FontLibrary& fonts = engine::FontLibrary::shared())
      : OffscreenScene(SceneBuilder([build](engine::Scene&, engine::Node& canvas) { build(canvas); }),
                       width, height, fonts) {}

  OffscreenScene(SceneBuilder build, int width, int height, engine::FontLibrary& fonts) {
    engine::PlayerOptions options;
    options.screenWidth = width;
    options.screenHeight = height;
    player = testing_support::playScene(
        [build](engine::Scene& scene) {
          engine::Node& canvas = scene.createRoot("Canvas");
          canvas.addComponent<engine::Canvas>();
          build(scene, canvas);
        },
        options);
    auto offscreen = std::make_unique<engine::OffscreenRenderer>(width, height, fonts);
    renderer = offscreen.get();
    player->setRenderer(std::move(offscreen));
    player->step();
  }

  engine::Color pixel(int x, int y) const { return renderer->pixel(x, y); }
};

// A plain-colour image on a new child of PARENT.
inline engine::Image& addImage(engine::Node& parent, const std::string& name, engine::Color color) {
  engine::Node& node = parent.addChild(name);
  engine::Image& image = node.addComponent<engine::Image>();
  image.color = color;
  return image;
}

// A PNG file's pixels as RGBA bytes, rows from the top as the file keeps them.
struct PngPixels {
  engine::SurfacePtr rgba;

  explicit PngPixels(const std::string& path) {
    engine::SurfacePtr file(IMG_Load(path.c_str()));
    if (file) rgba.reset(SDL_ConvertSurfaceFormat(file.get(), SDL_PIXELFORMAT_RGBA32, 0));
  }
  explicit operator bool() const { return rgba != nullptr; }
  int width() const { return rgba->w; }
  int height() const { return rgba->h; }
  const uint8_t* at(int x, int rowFromTop) const {
    return static_cast<const uint8_t*>(rgba->pixels) + rowFromTop * rgba->pitch + x * 4;
  }
};

inline bool isColor(engine::Color actual, engine::Color expected, float tolerance = 2.0f / 255) {
  return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance;
}

}  // namespace gfx_testing
