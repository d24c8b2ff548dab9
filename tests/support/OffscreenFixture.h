/*
 * Gives rendering tests a scene drawn to memory and the means to check its pixels. OffscreenScene
 * builds a canvas, lets the test fill it, attaches an offscreen renderer and runs one frame, so
 * pixels can be read as soon as it is constructed. PngPixels reads a written picture back
 * independently, and isColor compares colours with some slack.
 */
#pragma once

#include <png.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/host/Player.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/SceneFixture.h"

namespace gfx_testing {

// A headless player with the offscreen renderer over a scene of one canvas
// that the test fills; small screens keep the software renderer quick.
struct OffscreenScene {
  std::unique_ptr<engine::Player> player;
  // Not owned: it points at the renderer handed to the player and is valid only while the player
  // keeps that one.
  engine::OffscreenRenderer* renderer = nullptr;

  using CanvasBuilder = std::function<void(engine::Node& canvas)>;
  using SceneBuilder = std::function<void(engine::Scene& scene, engine::Node& canvas)>;

  // For tests that need only the canvas: wraps the builder to ignore the scene and hands over to
  // the constructor below.
  explicit OffscreenScene(CanvasBuilder build, int width = 216, int height = 384,
                          engine::FontLibrary& fonts = engine::FontLibrary::shared())
      : OffscreenScene(
            SceneBuilder([build](engine::Scene&, engine::Node& canvas) { build(canvas); }), width,
            height, fonts) {}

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
    // Taken before the move, which leaves the unique_ptr empty.
    renderer = offscreen.get();
    player->setRenderer(std::move(offscreen));
    // Draws the first frame; after later changes to the scene a test must step the player again
    // before reading pixels.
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

// A PNG file's pixels as RGBA bytes, rows from the top as the file keeps them;
// read by libpng itself, apart from the engine's loader.
struct PngPixels {
  std::vector<uint8_t> rgba;
  std::string error;

  explicit PngPixels(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str())) {
      png.format = PNG_FORMAT_RGBA;
      width_ = static_cast<int>(png.width);
      height_ = static_cast<int>(png.height);
      rgba.resize(PNG_IMAGE_SIZE(png));
      // A row stride of 0 tells libpng that the rows are tightly packed, which at() relies on.
      if (png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) return;
    }
    error = png.message;
    // An empty buffer is the mark of failure. The width and height may already be set by then, so
    // test the object itself and not its size.
    rgba.clear();
  }
  explicit operator bool() const { return !rgba.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  // Both arguments must lie within the picture. In one 10 pixels wide, at(3, 2) is byte (2 * 10 +
  // 3) * 4 = 92, the red of that pixel.
  const uint8_t* at(int x, int rowFromTop) const {
    return rgba.data() + (static_cast<size_t>(rowFromTop) * width_ + x) * 4;
  }

 private:
  int width_ = 0;
  int height_ = 0;
};

// Alpha is not compared. The default slack allows about two steps of an 8-bit channel for
// rounding.
inline bool isColor(engine::Color actual, engine::Color expected, float tolerance = 2.0f / 255) {
  return std::abs(actual.r - expected.r) <= tolerance &&
         std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance;
}

}  // namespace gfx_testing
