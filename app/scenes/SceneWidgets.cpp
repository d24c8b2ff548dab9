#include "app/scenes/SceneWidgets.h"

#include "app/scenes/Palette.h"
#include "engine/core/Log.h"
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

engine::Button& SceneWidgets::boldButton(engine::Node& parent, const std::string& name,
                                         engine::Color color, const std::string& label,
                                         int fontSize, engine::Color textColor) {
  engine::Button& button = labelledButton(parent, name, color, label, fontSize);
  auto* text = button.getComponentInChildren<engine::Text>();
  text->font = "latin-bold";
  text->color = textColor;
  return button;
}

engine::Text& SceneWidgets::title(engine::Node& parent, const std::string& text,
                                  engine::Vec2 anchor, engine::Vec2 position, int fontSize) {
  engine::Node& node = parent.addChild("Title");
  node.rect().place(anchor, position, {1000, fontSize * 1.5f});
  auto& label = node.addComponent<engine::Text>();
  label.text = text;
  label.font = "latin-bold";
  label.fontSize = fontSize;
  label.color = Palette::kTheme;
  return label;
}

void SceneWidgets::messageScreen(engine::Scene& scene, const std::string& reason,
                                 const std::string& shown) {
  engine::Log::error(reason);
  engine::Node& root = screenRoot(scene, Palette::kPaper);
  title(root, shown, {0.5f, 0.5f}, {0, 0}, 70);
}
