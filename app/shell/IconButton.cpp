/*
 * Builds a button as one parent node with two children, an icon and a label, and places both by
 * fractions of the button's rect. The background Image and the Button sit on the parent; icon and
 * label share one ink colour.
 */
#include "app/shell/IconButton.h"

#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// One size for every button lets Icon::sprite share a single sprite per kind.
constexpr int kIconPixels = 128;

void span(engine::Node& node, engine::Vec2 min, engine::Vec2 max) {
  node.rect().anchorMin = min;
  node.rect().anchorMax = max;
  node.rect().sizeDelta = {0, 0};
}

}  // namespace

engine::Button& IconButton::build(engine::Node& parent, const std::string& name,
                                  engine::Color background, const std::string& label, int fontSize,
                                  engine::Color ink, Icon::Kind icon, Layout layout) {
  engine::Node& node = parent.addChild(name);
  node.addComponent<engine::Image>().color = background;
  engine::Button& button = node.addComponent<engine::Button>();

  engine::Node& iconNode = node.addChild("icon");
  auto& image = iconNode.addComponent<engine::Image>();
  image.sprite = Icon::sprite(icon, kIconPixels);
  image.preserveAspect = true;
  image.color = ink;
  // The icon lies over the button, so it is kept from catching taps meant for it.
  image.raycastTarget = false;

  engine::Node& labelNode = node.addChild("label");
  auto& text = labelNode.addComponent<engine::Text>();
  text.text = label;
  text.font = "latin-bold";
  text.fontSize = fontSize;
  text.color = ink;

  switch (layout) {
    case Layout::Beside:
      // After mirrors these spans: 0.05 to 0.27 becomes 0.73 to 0.95. A change to one layout
      // belongs in the other too.
      span(iconNode, {0.05f, 0.18f}, {0.27f, 0.82f});
      span(labelNode, {0.22f, 0}, {0.98f, 1});
      break;
    case Layout::After:
      span(iconNode, {0.73f, 0.18f}, {0.95f, 0.82f});
      span(labelNode, {0.02f, 0}, {0.78f, 1});
      break;
    case Layout::Above:
      span(iconNode, {0, 0.36f}, {1, 0.92f});
      span(labelNode, {0, 0.04f}, {1, 0.36f});
      break;
  }
  return button;
}
