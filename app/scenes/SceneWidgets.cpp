/*
 * Builds the node trees that several scenes share, from a bare canvas up to a whole pop-up or
 * message screen. The pieces stack: boldButton restyles what labelledButton made, title is a label
 * with a place, appIcon is a picture whose sprite is set afterwards, and messageScreen joins
 * screenRoot, title and menuButton. Nothing is kept here between calls; most functions return a
 * reference into the tree, through which the caller places or wires the piece.
 */
#include "app/scenes/SceneWidgets.h"

#include "app/anim/PopUpManager.h"
#include "app/scenes/Palette.h"
#include "app/shell/AppIcon.h"
#include "app/shell/GoToScene.h"
#include "app/shell/IconButton.h"
#include "app/shell/PopUpHideButton.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Sprite.h"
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
  // The label fills the button, so it follows whatever size the caller gives the button
  // afterwards.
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
  // labelledButton has just put a Text below the button, so the search finds it and the result
  // needs no null test.
  auto* text = button.getComponentInChildren<engine::Text>();
  text->font = "latin-bold";
  text->color = textColor;
  return button;
}

engine::Text& SceneWidgets::label(engine::Node& parent, const std::string& name,
                                  const std::string& text, int fontSize, engine::Color color,
                                  const std::string& font) {
  auto& label = parent.addChild(name).addComponent<engine::Text>();
  label.text = text;
  label.font = font;
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

engine::Image& SceneWidgets::picture(engine::Node& parent, const std::string& name,
                                     std::shared_ptr<engine::Sprite> sprite, engine::Color color) {
  auto& image = parent.addChild(name).addComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  // Pointers go past the picture, so a letter or icon laid over a button does not keep taps from
  // it.
  image.raycastTarget = false;
  return image;
}

engine::Image& SceneWidgets::appIcon(engine::Node& parent, const std::string& name, int pixels) {
  engine::Image& image = picture(parent, name, nullptr, engine::Color::white());
  // Drawn when first shown: the splash's first frame, which starts the
  // program, shows its words before the icon has faded in at all.
  image.sprite = std::make_shared<engine::Sprite>(
      engine::Sprite::PixelRect{0, 0, pixels, pixels}, "app icon",
      [pixels]() -> std::shared_ptr<engine::Texture> {
        // This can run after appIcon has returned. So PIXELS is captured by value, and a failure
        // has to be caught here, where no try block around the call to appIcon would still help.
        try {
          return AppIcon::make(pixels);
        } catch (const std::exception& e) {
          // Without the font the screen still works, on a plain tile.
          engine::Log::error(std::string("The app icon cannot be drawn: ") + e.what());
          // As large as the sprite's rectangle, so the tile fills the place the icon would have
          // had.
          return std::make_shared<engine::Texture>(pixels, pixels, Palette::kTheme);
        }
      });
  return image;
}

engine::Text& SceneWidgets::title(engine::Node& parent, const std::string& text,
                                  engine::Vec2 anchor, engine::Vec2 position, int fontSize,
                                  float width) {
  engine::Text& made = label(parent, "Title", text, fontSize, Palette::kTheme);
  // The height is one and a half times the font size: a size of 84 gives a label 126 units tall.
  made.rect().place(anchor, position, {width, fontSize * 1.5f});
  return made;
}

SceneWidgets::Question SceneWidgets::questionPopUp(engine::Node& root,
                                                   const std::string& managerName,
                                                   const std::string& cardName,
                                                   const std::string& question) {
  engine::Node& managerNode = root.addChild(managerName);
  managerNode.rect().stretch();
  auto& manager = managerNode.addComponent<Lumovara::PopUpManager>();
  // setup() has to come first: the "PopUp" node looked up next is dereferenced without a test, so
  // it must exist by then.
  manager.setup();
  engine::Node& backdrop = *managerNode.find("PopUp");
  backdrop.addComponent<engine::Image>().color = engine::Color::hex(0x000000, 0.55f);

  engine::Node& card = backdrop.addChild(cardName);
  card.rect().place({0.5f, 0.5f}, {0, 0}, {860, 640});
  card.addComponent<engine::Image>().color = engine::Color::white();
  label(card, "question", question, 72, Palette::kInk)
      .rect()
      .place({0.5f, 1}, {0, -190}, {800, 260});

  // Placed by their centres, the two buttons span -370 to -30 and 30 to 370, which leaves 60
  // between them and 60 to each edge of the card, 860 wide.
  engine::Button& yes =
      boldButton(card, "yaBtn", Palette::kMarkInk, "Ya", 72, engine::Color::white());
  yes.rect().place({0.5f, 0}, {-200, 140}, {340, 170});
  engine::Button& no =
      boldButton(card, "tidakBtn", Palette::kTheme, "Tidak", 72, engine::Color::white());
  no.rect().place({0.5f, 0}, {200, 140}, {340, 170});
  no.node().addComponent<PopUpHideButton>().popUp = &manager;

  manager.setContent({{&card, Lumovara::PopUpManager::PopUpContent::Mode::BOUNCE}});
  return {manager, yes};
}

void SceneWidgets::messageScreen(engine::Scene& scene, const std::string& reason,
                                 const std::string& shown) {
  // The technical reason goes to the log and the short text to the player; the Menu button is the
  // way out of a scene that has nothing else to offer.
  engine::Log::error(reason);
  engine::Node& root = screenRoot(scene, Palette::kPaper);
  title(root, shown, {0.5f, 0.5f}, {0, 0}, 70);
  menuButton(root);
}

engine::Button& SceneWidgets::menuButton(engine::Node& root, engine::Vec2 anchor,
                                         engine::Vec2 position, engine::Vec2 size) {
  engine::Button& button =
      IconButton::build(root, "menuBtn", Palette::kTheme, "Menu", 38, engine::Color::white(),
                        Icon::Kind::Home, IconButton::Layout::Above);
  button.rect().place(anchor, position, size);
  // One component on the button's own node holds the target scene, for the tap and the Escape key
  // alike.
  auto& go = button.node().addComponent<GoToScene>();
  go.sceneToLoad = "MainMenu";
  go.useEsc = true;
  return button;
}
