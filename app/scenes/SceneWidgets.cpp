#include "app/scenes/SceneWidgets.h"

#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

engine::Node& SceneWidgets::screenRoot(engine::Scene& scene, engine::Color background) {
  engine::Node& root = scene.createRoot("Canvas");
  root.addComponent<engine::Canvas>();
  engine::Node& backdrop = root.addChild("Background");
  backdrop.rect().stretch();
  backdrop.addComponent<engine::Image>().color = background;
  return root;
}

engine::Button& SceneWidgets::labelledButton(engine::Node& parent, const std::string& name,
                                             engine::Color color, const std::string& label,
                                             int fontSize) {
  engine::Node& node = parent.addChild(name);
  node.addComponent<engine::Image>().color = color;
  engine::Button& button = node.addComponent<engine::Button>();
  engine::Node& labelNode = node.addChild("label");
  labelNode.rect().stretch();
  engine::Text& text = labelNode.addComponent<engine::Text>();
  text.text = label;
  text.fontSize = fontSize;
  return button;
}
