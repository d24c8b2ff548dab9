#include "app/scenes/DiagnosticsServices.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "app/diag/ErrorLogCollector.h"
#include "app/diag/WWWHandler.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

using engine::Color;
using engine::Node;

const Color kRingColor = Color::hex(0x2A9D8F);
const Color kDiscColor = Color::white();
constexpr float kDiscAlpha = 0.92f;
constexpr int kPictureSize = 128;

// Coverage of a pixel by the band from INNER to OUTER (radii in pixels),
// smoothed over one pixel at each edge.
float bandCoverage(float distance, float inner, float outer) {
  return std::clamp(std::min(distance - inner + 0.5f, outer - distance + 0.5f), 0.0f, 1.0f);
}

// A white picture whose alpha SHADE(distance from the centre, angle 0..1
// clockwise from the top) gives; the Image's colour tints it. Its pixels are
// worked out when it is first shown: most runs never show the indicator.
template <class Shade>
std::shared_ptr<engine::Sprite> shadedPicture(const char* name, Shade shade) {
  return std::make_shared<engine::Sprite>(
      engine::Sprite::PixelRect{0, 0, kPictureSize, kPictureSize}, name, [name, shade] {
        auto texture =
            std::make_shared<engine::Texture>(kPictureSize, kPictureSize, Color::clear());
        texture->name = name;
        const float centre = kPictureSize / 2.0f;
        uint8_t* pixel = texture->bytes();
        for (int y = 0; y < kPictureSize; ++y)
          for (int x = 0; x < kPictureSize; ++x, pixel += 4) {
            const float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
            const float turn = std::atan2(dx, dy) / (2 * std::numbers::pi_v<float>);
            const float alpha = shade(std::hypot(dx, dy), turn < 0 ? turn + 1 : turn);
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = engine::Texture::toByte(alpha);
          }
        texture->apply();
        return texture;
      });
}

// Three quarters of a ring whose tail fades out, so its turning shows.
std::shared_ptr<engine::Sprite> ringPicture() {
  return shadedPicture("LoadingRing", [](float distance, float turn) {
    const float arc = turn < 0.75f ? turn / 0.75f : 0;
    return bandCoverage(distance, 38, 54) * arc;
  });
}

std::shared_ptr<engine::Sprite> discPicture() {
  return shadedPicture("LoadingDisc",
                       [](float distance, float) { return bandCoverage(distance, -1, 63); });
}

engine::Image& addPicture(Node& node, std::shared_ptr<engine::Sprite> sprite, Color color) {
  auto& image = node.addComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  image.raycastTarget = false;
  return image;
}

void buildWebHandler(engine::Scene& scene) {
  Node& root = scene.createRoot("WWWHandler");
  root.addComponent<engine::Canvas>().sortingOrder = DiagnosticsServices::kIndicatorSortingOrder;
  Node& canvas = root.addChild("Canvas");
  canvas.rect().stretch();
  canvas.setActive(false);  // shown by the requests that ask for it
  Node& loading = canvas.addChild("LoadingCircle");
  const float size = DiagnosticsServices::kIndicatorSize;
  loading.rect().place({0.5f, 0.5f}, {0, 0}, {size, size});
  Color disc = kDiscColor;
  disc.a = kDiscAlpha;
  addPicture(loading, discPicture(), disc);
  Node& circle = loading.addChild("Circle");
  circle.rect().stretch(size * 0.12f);
  addPicture(circle, ringPicture(), kRingColor);
  root.addComponent<WWWHandler>();
}

}  // namespace

void DiagnosticsServices::build(engine::Scene& scene) {
  scene.createRoot("ErrorLogCollector").addComponent<ErrorLogCollector>();
  buildWebHandler(scene);
}
