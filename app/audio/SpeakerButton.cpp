#include "app/audio/SpeakerButton.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// The loudspeaker in a unit square, y up: a box, a cone opening to the right
// and two arcs of sound around the cone's mouth.
bool onSpeaker(float x, float y) {
  const float dy = std::abs(y - 0.5f);
  if (x >= 0.10f && x <= 0.30f && dy <= 0.12f) return true;
  if (x >= 0.28f && x <= 0.52f && dy <= 0.12f + (x - 0.28f) / 0.24f * 0.24f) return true;
  // The arcs span 50 degrees either side of the axis; squared radii, since this
  // runs for every sample of the icon.
  const float dx = x - 0.50f;
  static const float kTan50 = std::tan(50 * std::numbers::pi_v<float> / 180);
  if (dx <= 0 || dy > dx * kTan50) return false;
  const float r2 = dx * dx + dy * dy;
  const auto within = [r2](float inner, float outer) {
    return r2 >= inner * inner && r2 <= outer * outer;
  };
  return within(0.17f, 0.24f) || within(0.32f, 0.39f);
}

}  // namespace

std::shared_ptr<engine::Sprite> SpeakerButton::icon(int pixels) {
  constexpr int kSamples = 4;  // per side of a pixel, for smooth edges
  auto texture = std::make_shared<engine::Texture>(pixels, pixels, engine::Color{1, 1, 1, 0});
  std::vector<engine::Color> colors;
  colors.reserve(static_cast<size_t>(pixels) * pixels);
  for (int py = 0; py < pixels; ++py)
    for (int px = 0; px < pixels; ++px) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          inside += onSpeaker((px + (sx + 0.5f) / kSamples) / pixels,
                              (py + (sy + 0.5f) / kSamples) / pixels);
      colors.push_back({1, 1, 1, static_cast<float>(inside) / (kSamples * kSamples)});
    }
  texture->setPixels(colors);
  texture->name = "speaker";
  return engine::Sprite::fromTexture(std::move(texture), "speaker");
}

engine::Button& SpeakerButton::build(engine::Node& parent, const std::string& name,
                                     engine::Color background, engine::Color ink) {
  engine::Node& node = parent.addChild(name);
  node.addComponent<engine::Image>().color = background;
  engine::Button& button = node.addComponent<engine::Button>();

  engine::Node& iconNode = node.addChild("icon");
  iconNode.rect().anchorMin = {0, 0.3f};
  iconNode.rect().anchorMax = {1, 1};
  iconNode.rect().sizeDelta = {0, 0};
  auto& image = iconNode.addComponent<engine::Image>();
  image.sprite = icon(128);
  image.preserveAspect = true;
  image.color = ink;
  image.raycastTarget = false;

  engine::Node& labelNode = node.addChild("label");
  labelNode.rect().anchorMin = {0, 0.04f};
  labelNode.rect().anchorMax = {1, 0.34f};
  labelNode.rect().sizeDelta = {0, 0};
  auto& label = labelNode.addComponent<engine::Text>();
  label.text = "Dengar";
  label.font = "latin-bold";
  label.fontSize = 36;
  label.color = ink;
  return button;
}
