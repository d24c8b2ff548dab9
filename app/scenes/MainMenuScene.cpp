/*
 * Builds the main menu's node tree and wires it to the component that runs it. The root and the
 * MainMenu component come first; the titles, button group, icon and pop-up are then made by
 * helpers that store pointers to their nodes in the menu's fields. A button that only leads
 * elsewhere carries its own GoToScene with the target's name and needs nothing from the menu. The
 * progress line is optional and drops out if the letter table can't be loaded. The order of the
 * calls in build matters, both for what lies on top and for which component starts first.
 */
#include "app/scenes/MainMenuScene.h"

#include <string>

#include "app/ads/SceneAds.h"
#include "app/anim/CanvasAnimation.h"
#include "app/anim/PopUpManager.h"
#include "app/progress/LetterProgress.h"
#include "app/progress/ProgressSummary.h"
#include "app/reading/LetterTable.h"
#include "app/scenes/DiagnosticsServices.h"
#include "app/scenes/Palette.h"
#include "app/scenes/SceneWidgets.h"
#include "app/shell/GoToScene.h"
#include "app/shell/IconButton.h"
#include "app/shell/MainMenu.h"
#include "app/shell/SpritesAhead.h"
#include "app/shell/StrokesAhead.h"
#include "app/shell/VersionTracker.h"
#include "engine/core/Log.h"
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

// A label filling its panel.
engine::Text& label(Node& panel, const std::string& text, int fontSize, Color color,
                    const char* font = "latin-bold") {
  engine::Text& made = SceneWidgets::label(panel, "label", text, fontSize, color, font);
  // The text takes its size from the panel, so a label is resized through the size given to
  // slidingPanel.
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

// y is the button's centre, counted down from the parent's top edge. The menu steps by 210 for
// buttons 170 high, which leaves gaps of 40; the last, at -830, ends at 915 of the group's 1000.
engine::Button& menuButton(Node& parent, const char* name, const char* text, Color color,
                           Icon::Kind icon, float y) {
  engine::Button& button = IconButton::build(parent, name, color, text, 72, Color::white(), icon,
                                             IconButton::Layout::Beside);
  button.rect().place({0.5f, 1}, {0, y}, {720, 170});
  return button;
}

// The target is a plain string, so a misspelt scene name still compiles.
void sceneButton(Node& parent, const char* name, const char* text, Color color, Icon::Kind icon,
                 const std::string& target, float y) {
  menuButton(parent, name, text, color, icon, y).node().addComponent<GoToScene>().sceneToLoad =
      target;
}

// "12 / 28 huruf" under a star, at the top of the menu: how far the child has come.
void buildProgressLine(Node& group) {
  LetterTable table;
  try {
    // Loading comes before anything is added to the group: on failure the error is logged, no
    // empty line is left behind and the buttons are still built.
    table = LetterTable::load(LetterTable::defaultPath());
  } catch (const std::exception& e) {
    engine::Log::error(std::string("The main menu shows no progress: ") + e.what());
    return;
  }
  group.addComponent<LetterProgress>().hurufNames = LetterProgress::namesOf(table);
  Node& line = group.addChild("progressLine");
  line.rect().place({0.5f, 1}, {0, -50}, {720, 100});
  SceneWidgets::picture(line, "star", Icon::sprite(Icon::Kind::Star, 96), Palette::kAccent)
      .rect()
      .place({0.5f, 0.5f}, {-250, 0}, {84, 84});
  // Starts empty; ProgressSummary is handed the pointer on its own node, the line that holds this
  // text.
  engine::Text& text = SceneWidgets::label(line, "summaryText", "", 64, Palette::kInk);
  text.rect().place({0.5f, 0.5f}, {40, 0}, {560, 100});
  line.addComponent<ProgressSummary>().summaryText = &text;
}

// Two nodes take part: the icon starts large near the middle of the screen, and an empty placement
// node marks where it ends up and how big. At a scale of a quarter the placement is 200 high and
// covers 150 to 350 below the top edge, 40 clear of the first title's panel.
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

// Everything hangs from one sliding panel, so the progress line and the buttons move together.
// Anchored to the bottom, it reaches from 160 to 1160 above the edge, clear of the version text,
// which ends at 105.
void buildMenuGroup(Node& root, MainMenu& menu) {
  CanvasAnimation& group = slidingPanel(root, "menuGroup", {0.5f, 0}, {0, 660}, {800, 1000});
  Node& node = group.node();
  buildProgressLine(node);
  sceneButton(node, "membacaBtn", "Membaca", Palette::kTheme, Icon::Kind::Book, "ReadingLesson",
              -200);
  sceneButton(node, "menulisBtn", "Menulis", Palette::kAccent, Icon::Kind::Pencil,
              "TracingPractice", -410);
  sceneButton(node, "menyalinBtn", "Menyalin", Palette::kMarkInk, Icon::Kind::Sheets,
              "CopyPractice", -620);
  // Leaving asks first, as Escape does.
  menu.keluarBtn =
      &menuButton(node, "keluarBtn", "Keluar", Palette::kMuted, Icon::Kind::Door, -830);
  menu.menuGroup = &group;
}

// The way into the parents' corner, in a corner of its own, behind its gate.
void buildParentsButton(Node& root) {
  engine::Button& button =
      IconButton::build(root, "orangTuaBtn", Palette::kMuted, "Orang Tua", 30, Color::white(),
                        Icon::Kind::Lock, IconButton::Layout::Above);
  // The position is the centre measured from the top right corner, so the button stays 20 from the
  // side and 25 from the top.
  button.rect().place({1, 1}, {-120, -110}, {200, 170});
  button.node().addComponent<GoToScene>().sceneToLoad = "ParentsCorner";
}

// Content 0: asks whether to leave the app; yes quits, no closes the pop-up.
void buildPopUp(Node& root, MainMenu& menu) {
  const SceneWidgets::Question leave =
      SceneWidgets::questionPopUp(root, "popUp", "keluarPopUp", "Kamu mau keluar\ndari aplikasi?");
  // "exit" stands where a scene's name would, so leaving uses the same component as the other
  // buttons.
  leave.yes.node().addComponent<GoToScene>().sceneToLoad = "exit";
  menu.popUp = &leave.manager;
}

}  // namespace

void MainMenuScene::build(engine::Scene& scene) {
  DiagnosticsServices::build(scene);
  Node& root = SceneWidgets::screenRoot(scene, Palette::kPaper);
  // After the panels it drives, so that on a later visit their own start-up
  // (transparent at first) comes before the menu makes them opaque.
  Node& menuNode = root.addChild("MainMenu");
  // The helpers below fill this component's pointers, which is why it has to exist before them,
  // although its node belongs after theirs.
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

  buildParentsButton(root);
  SceneAds::addBanner(root);
  // Built after the buttons, because later children of the root lie over earlier ones.
  buildPopUp(root, menu);
  // The buttons' icons, drawn while the intro keeps them hidden.
  root.addComponent<SpritesAhead>();
  root.addComponent<StrokesAhead>();
  // Moves the menu's node to the last place among the root's children, which gives the start-up
  // order described above. A new child of the root should be added before this line, or the menu
  // is no longer last.
  menuNode.setSiblingIndex(static_cast<int>(root.childCount()) - 1);
}
