#pragma once

#include <memory>
#include <set>
#include <utility>

#include "app/writing/RawImageDrawer.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/host/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "support/host/SceneFixture.h"

namespace testing_support {

using PixelSet = std::set<std::pair<int, int>>;

struct CanvasSetup {
  engine::Vec2 size{400, 300};  // the image's size in the UI's reference units
  int brushSize = 50;
  engine::Color brushColor = engine::Color::black();
  float screenScale = 1;  // screen pixels per reference unit
};

// A headless player showing one drawing canvas whose lower-left corner sits at
// screen (100, 200).
class CanvasRig {
 public:
  static constexpr engine::Vec2 kCorner{100, 200};

  explicit CanvasRig(CanvasSetup setup = {}) {
    engine::PlayerOptions options;
    options.screenWidth = static_cast<int>(1080 * setup.screenScale);
    options.screenHeight = static_cast<int>(1920 * setup.screenScale);
    player = playScene(
        [this, setup](engine::Scene& scene) {
          engine::Node& root = scene.createRoot("Canvas");
          root.addComponent<engine::Canvas>();
          engine::Node& node = root.addChild("canvas");
          node.rect().pivot = {0, 0};
          node.rect().place({0, 0}, kCorner * (1 / setup.screenScale), setup.size);
          image = &node.addComponent<engine::RawImage>();
          drawer = &node.addComponent<RawImageDrawer>();
          drawer->brushSize = setup.brushSize;
          drawer->brushColor = setup.brushColor;
        },
        options);
  }

  // The screen point at an offset, in screen pixels, from the canvas's lower-left corner.
  static engine::Vec2 at(float x, float y) { return kCorner + engine::Vec2{x, y}; }

  engine::Texture& canvas() const { return *image->texture; }

  // Every pixel that is not opaque white.
  PixelSet inked() const {
    PixelSet pixels;
    for (int y = 0; y < canvas().height(); ++y)
      for (int x = 0; x < canvas().width(); ++x)
        if (canvas().getPixel(x, y) != engine::Color::white()) pixels.insert({x, y});
    return pixels;
  }

  std::unique_ptr<engine::Player> player;
  engine::RawImage* image = nullptr;
  RawImageDrawer* drawer = nullptr;
};

// The pixels of a brush disc of radius R centred on (cx, cy).
inline PixelSet disc(int cx, int cy, int r) {
  PixelSet pixels;
  for (int y = cy - r; y < cy + r; ++y)
    for (int x = cx - r; x < cx + r; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) pixels.insert({x, y});
  return pixels;
}

inline PixelSet unite(PixelSet a, const PixelSet& b) {
  a.insert(b.begin(), b.end());
  return a;
}

}  // namespace testing_support
