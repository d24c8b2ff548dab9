#include "app/scenes/MainMenuScene.h"

#include <string>

#include "app/ads/SceneAds.h"
#include "app/anim/CanvasAnimation.h"
#include "app/anim/PopUpManager.h"
#include "app/scenes/DiagnosticsServices.h"
#include "app/scenes/Palette.h"
#include "app/scenes/SceneWidgets.h"
#include "app/shell/GoToScene.h"
#include "app/shell/MainMenu.h"
#include "app/shell/PopUpHideButton.h"
#include "app/shell/VersionTracker.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using Lumovara::CanvasAnimation;
using Lumovara::PopUpManager;

constexpr float kIconSize = 800;  // before it shrinks to a quarter in its place
constexpr int kIconPixels = 640;
const Color kDim = Color::hex(0x000000, 0.55f);

// A label filling its panel.
engine::Text& label(Node& panel, const std::string& text, int fontSize, Color color,
                    const char* font = "latin-bold") {
  engine::Text& made = SceneWidgets::label(panel, "label", text, fontSize, color, font);
  made.rect().stretch();
  return made;
}

// A panel that slides in through its facade, transparent until it does.
CanvasAnimation& slidingPanel(Node& root, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  Node& panel = root.addChild(name);
  panel.rect().place(anchor, position, size);
  auto& facade = panel.addComponent<CanvasAnimation>();
  facade.keepTransparent = true;
  facade.addOrRemoveSlideAnimation();
  return facade;
}

GoToScene& sceneButton(Node& parent, const char* name, const char* text, Color color,
                       const std::string& target, float y) {
  engine::Button& button = SceneWidgets::boldButton(parent, name, color, text, 72, Color::white());
  button.rect().place({0.5f, 1}, {0, y}, {720, 170});
  auto& go = button.node().addComponent<GoToScene>();
  go.sceneToLoad = target;
  return go;
}

void buildIcon(Node& root, MainMenu& menu) {
  Node& placement = root.addChild("iconPlacement");
  placement.rect().place({0.5f, 1}, {0, -250},
                         {kIconSize * MainMenu::kPlacedScale, kIconSize * MainMenu::kPlacedScale});
  Node& icon = SceneWidgets::appIcon(root, "icon", kIconPixels).node();
  icon.rect().place({0.5f, 0.5f}, {0, 120}, {kIconSize, kIconSize});
  menu.icon = &icon.rect();
  menu.iconPlacement = &placement.rect();
}

void buildTitles(Node& root, MainMenu& menu) {
  CanvasAnimation& title1 = slidingPanel(root, "title1", {0.5f, 1}, {0, -480}, {1000, 180});
  label(title1.node(), "Hijaiyah", 130, Palette::kTheme);
  CanvasAnimation& title2 = slidingPanel(root, "title2", {0.5f, 1}, {0, -610}, {1000, 100});
  label(title2.node(), "Ayo belajar huruf Arab!", 62, Palette::kInk, "latin");
  menu.title1 = &title1;
  menu.title2 = &title2;
}

void buildMenuGroup(Node& root, MainMenu& menu) {
  CanvasAnimation& group = slidingPanel(root, "menuGroup", {0.5f, 0}, {0, 700}, {800, 900});
  Node& node = group.node();
  sceneButton(node, "membacaBtn", "Membaca", Palette::kTheme, "ReadingLesson", -110);
  sceneButton(node, "menulisBtn", "Menulis", Palette::kAccent, "TracingPractice", -320);
  sceneButton(node, "menyalinBtn", "Menyalin", Palette::kMarkInk, "CopyPractice", -530);
  sceneButton(node, "keluarBtn", "Keluar", Palette::kMuted, "exit", -740);
  menu.menuGroup = &group;
}

// Content 0: asks whether to leave the app; yes quits, no closes the pop-up.
void buildPopUp(Node& root, MainMenu& menu) {
  Node& managerNode = root.addChild("popUp");
  managerNode.rect().stretch();
  auto& manager = managerNode.addComponent<PopUpManager>();
  manager.setup();
  Node& backdrop = *managerNode.find("PopUp");
  backdrop.addComponent<engine::Image>().color = kDim;

  Node& card = backdrop.addChild("keluarPopUp");
  card.rect().place({0.5f, 0.5f}, {0, 0}, {860, 640});
  card.addComponent<engine::Image>().color = Color::white();
  Node& question = card.addChild("question");
  question.rect().place({0.5f, 1}, {0, -190}, {800, 260});
  auto& text = question.addComponent<engine::Text>();
  text.text = "Kamu mau keluar\ndari aplikasi?";
  text.font = "latin-bold";
  text.fontSize = 72;
  text.color = Palette::kInk;

  engine::Button& yes =
      SceneWidgets::boldButton(card, "yaBtn", Palette::kMarkInk, "Ya", 72, Color::white());
  yes.rect().place({0.5f, 0}, {-200, 140}, {340, 170});
  yes.node().addComponent<GoToScene>().sceneToLoad = "exit";
  engine::Button& no =
      SceneWidgets::boldButton(card, "tidakBtn", Palette::kTheme, "Tidak", 72, Color::white());
  no.rect().place({0.5f, 0}, {200, 140}, {340, 170});
  no.node().addComponent<PopUpHideButton>().popUp = &manager;

  manager.setContent({{&card, PopUpManager::PopUpContent::Mode::BOUNCE}});
  menu.popUp = &manager;
}

}  // namespace

void MainMenuScene::build(engine::Scene& scene) {
  DiagnosticsServices::build(scene);
  Node& root = SceneWidgets::screenRoot(scene, Palette::kPaper);
  // After the panels it drives, so that on a later visit their own start-up
  // (transparent at first) comes before the menu makes them opaque.
  Node& menuNode = root.addChild("MainMenu");
  auto& menu = menuNode.addComponent<MainMenu>();
  buildTitles(root, menu);
  buildMenuGroup(root, menu);
  buildIcon(root, menu);

  Node& version = root.addChild("versionText");
  version.rect().place({0.5f, 0}, {0, 70}, {1000, 70});
  auto& versionText = version.addComponent<engine::Text>();
  versionText.fontSize = 40;
  versionText.color = Palette::kMuted;
  root.addComponent<VersionTracker>().versionText = &versionText;

  SceneAds::addBanner(root);
  buildPopUp(root, menu);
  menuNode.setSiblingIndex(static_cast<int>(root.childCount()) - 1);
}
