/*
 * Builds a one-canvas scene, attaches an offscreen renderer of the same size to its runtime, and
 * steps one frame, all in the constructor. The shorter constructor only wraps its builder and
 * delegates to the other, which goes through driveScene.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/core/FrameDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "support/core/SceneFixture.h"
#include "support/gfx/PngPixels.h"
#include "support/ui/Images.h"

namespace gfx_testing {

// A headless driver with the offscreen renderer over a scene of one canvas
// that the test fills; small screens keep the software renderer quick.
struct OffscreenScene {
  std::unique_ptr<engine::FrameDriver> player;
  // Not owned here: the renderer was handed to attach() as a unique_ptr, so this pointer must not
  // be deleted.
  engine::OffscreenRenderer* renderer = nullptr;

  using CanvasBuilder = std::function<void(engine::Node& canvas)>;
  using SceneBuilder = std::function<void(engine::Scene& scene, engine::Node& canvas)>;

  explicit OffscreenScene(CanvasBuilder build, int width = 216, int height = 384,
                          engine::FontLibrary& fonts = engine::FontLibrary::shared())
      : OffscreenScene(
            SceneBuilder([build](engine::Scene&, engine::Node& canvas) { build(canvas); }), width,
            height, fonts) {}

  OffscreenScene(SceneBuilder build, int width, int height, engine::FontLibrary& fonts) {
    engine::PlayerOptions options;
    options.screenWidth = width;
    options.screenHeight = height;
    // The builder is captured by value because driveScene passes this function on to the scene
    // manager, which may keep it after the constructor returns.
    player = testing_support::driveScene(
        [build](engine::Scene& scene) {
          engine::Node& canvas = scene.createRoot("Canvas");
          canvas.addComponent<engine::Canvas>();
          build(scene, canvas);
        },
        options);
    // The renderer needs the driver's runtime, so it comes after driveScene, and before the step
    // so that it is in place for the first frame.
    renderer = &engine::Renderer::attach(
        player->runtime(), std::make_unique<engine::OffscreenRenderer>(width, height, fonts));
    player->step();
  }

  engine::Color pixel(int x, int y) const { return renderer->pixel(x, y); }
};

}  // namespace gfx_testing
