#pragma once
// The scene the render benchmarks paint: a 1080 x 1920 canvas with IMAGES
// images (half plain colour, half a glyph sprite) and LABELS labels.

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/GlyphSprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace bench {

inline void buildGrid(engine::Scene& scene, int images, int labels) {
  using namespace engine;
  Node& canvas = scene.createRoot("Canvas");
  canvas.addComponent<Canvas>();
  auto letter = GlyphSprites::shared().glyph("arabic", 0x0628, 160);
  for (int i = 0; i < images; ++i) {
    Node& node = canvas.addChild("image" + std::to_string(i));
    node.rect().place({0, 0}, {60.0f + (i % 10) * 100, 60.0f + (i / 10) * 90}, {90, 80});
    Image& image = node.addComponent<Image>();
    image.color = Color::hex(0x2E9E6B + i * 97);
    if (i % 2) image.sprite = letter;
    image.preserveAspect = true;
  }
  for (int i = 0; i < labels; ++i) {
    Node& node = canvas.addChild("label" + std::to_string(i));
    node.rect().place({0, 0}, {120.0f + (i % 5) * 200, 40.0f + (i / 5) * 180}, {200, 80});
    Text& text = node.addComponent<Text>();
    text.text = i % 2 ? "\u0628\u064E" : "Huruf " + std::to_string(i);
    text.font = i % 2 ? "arabic" : "latin";
    text.fontSize = 50;
  }
}

// Registers the grid under a name of its own and returns the name.
inline std::string registerGrid(int images, int labels) {
  const std::string name = "RenderGrid" + std::to_string(images) + "_" + std::to_string(labels);
  engine::SceneManager::registerScene(
      name, [=](engine::Scene& scene) { buildGrid(scene, images, labels); });
  return name;
}

}  // namespace bench
