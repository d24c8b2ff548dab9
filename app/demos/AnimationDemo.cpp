/*
 * Builds the animation demo's screen: a panel that carries the animations, two columns of buttons
 * and two pop-ups. The helpers create nodes and store references to the buttons, the panel and the
 * pop-up manager in one AnimationDemoButtons component, which attaches the click handlers in its
 * start(). Every reference therefore has to be set before start() runs. The order in which
 * children are added to the root also counts, since later ones cover earlier ones.
 */
#include "app/demos/AnimationDemo.h"

#include <string>

#include "app/anim/CanvasAnimation.h"
#include "app/anim/PopUpManager.h"
#include "app/anim/SwingAnimation.h"
#include "app/demos/AnimationDemoButtons.h"
#include "app/scenes/Palette.h"
#include "app/scenes/SceneWidgets.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using Lumovara::PopUpManager;

const Color kBackground = Palette::kPaper;
const Color kTheme = Palette::kTheme;
const Color kInk = Palette::kInk;
const Color kButton = Palette::kAccent;
// Marks everything to do with pop-ups: the two buttons that open them and the close button on each
// card.
const Color kPopUpButton = Color::hex(0xE76F51);
const Color kCard = Palette::kCard;
const Color kDim = Color::hex(0x000000, 0.55f);

engine::Text& label(Node& parent, const std::string& name, const std::string& text, Vec2 anchor,
                    Vec2 position, Vec2 size, int fontSize, Color color) {
  engine::Text& made = SceneWidgets::label(parent, name, text, fontSize, color);
  made.rect().place(anchor, position, size);
  return made;
}

engine::Button& button(Node& parent, const std::string& name, const std::string& text, Color color,
                       Vec2 anchor, Vec2 position, Vec2 size, int fontSize) {
  engine::Button& made = SceneWidgets::labelledButton(parent, name, color, text, fontSize);
  made.rect().place(anchor, position, size);
  // labelledButton() returns the button, not its label, so the Text is looked up from there to
  // change its font.
  made.getComponentInChildren<engine::Text>()->font = "latin-bold";
  return made;
}

// The panel every animation button drives: all five animations, its facade
// and a swing that starts only on request.
Lumovara::CanvasAnimation& buildPanel(Node& root) {
  Node& panel = root.addChild("panel");
  panel.rect().place({0.5f, 1}, {0, -560}, {600, 360});
  panel.addComponent<engine::Image>().color = kTheme;
  auto& facade = panel.addComponent<Lumovara::CanvasAnimation>();
  // These calls come before the settings below, which reach through the facade's moveAnimation and
  // fadeAnimation.
  facade.addOrRemoveSlideAnimation();
  facade.addOrRemoveBounceAnimation();
  facade.addOrRemoveMoveAnimation();
  facade.addOrRemoveFadeAnimation();
  facade.addOrRemoveFlipAnimaion();
  facade.moveAnimation->distance = {0, -150};
  facade.fadeAnimation->speed = 1.5f;
  facade.fadeAnimation->delay = 0.3f;
  // The swing is added to the node directly, not through the facade, so AnimationDemoButtons
  // fetches it with getComponent() and has to stop it separately.
  auto& swing = panel.addComponent<Lumovara::SwingAnimation>();
  swing.distance = 8;
  swing.speed = 0.05f;
  label(panel, "title", "Halo!", {0.5f, 0.5f}, {0, 40}, {560, 150}, 110, Color::white());
  label(panel, "subtitle", "Aku panel", {0.5f, 0.5f}, {0, -90}, {560, 80}, 54, kCard);
  return facade;
}

// A pop-up card with a title, a line and a close button.
Node& popUpCard(Node& parent, const std::string& name, const std::string& title,
                const std::string& line, Color color, const std::string& closeName,
                engine::Ref<engine::Button>& close) {
  // Both cards share this layout: the title hangs from the top edge, the line sits near the middle
  // and the button is tied to the bottom edge, so a change of card height moves the title and the
  // button apart.
  Node& card = parent.addChild(name);
  card.rect().place({0.5f, 0.5f}, {0, 0}, {820, 620});
  card.addComponent<engine::Image>().color = color;
  label(card, "title", title, {0.5f, 1}, {0, -130}, {760, 150}, 110, kTheme);
  label(card, "line", line, {0.5f, 0.5f}, {0, 20}, {760, 90}, 56, kInk);
  // The caller passes in a field of AnimationDemoButtons, so this assignment is what lets start()
  // find the close button.
  close = &button(card, closeName, "Tutup", kPopUpButton, {0.5f, 0}, {0, 120}, {420, 150}, 64);
  return card;
}

void buildPopUps(Node& root, AnimationDemoButtons& buttons) {
  Node& managerNode = root.addChild("popUpManager");
  managerNode.rect().stretch();
  auto& manager = managerNode.addComponent<PopUpManager>();
  // The manager's node is new and gets no PopUp child from this function, so the lookup below
  // relies on the manager having made one; setup() must come first.
  manager.setup();
  Node& backdrop = *managerNode.find("PopUp");
  backdrop.addComponent<engine::Image>().color = kDim;

  // This card is a child of the backdrop and so appears together with it, while the sliding card
  // is placed beside the backdrop, directly under the manager.
  Node& bouncing = popUpCard(backdrop, "popUpPantul", "Hebat!", "Aku memantul", Color::white(),
                             "closeBounceBtn", buttons.closeBounceBtn);
  Node& sliding = popUpCard(managerNode, "popUpGeser", "Halo!", "Aku turun dari atas", kCard,
                            "closeSlideBtn", buttons.closeSlideBtn);
  // The order is fixed by the click handlers: show(0) opens the bouncing card and show(1) the
  // sliding one.
  manager.setContent({{&bouncing, PopUpManager::PopUpContent::Mode::BOUNCE},
                      {&sliding, PopUpManager::PopUpContent::Mode::SLIDE_UP}});
  buttons.popUpManager = &manager;
}

void buildButtons(Node& root, AnimationDemoButtons& buttons) {
  // One line of two buttons. The left and right pointers lead to fields of AnimationDemoButtons,
  // so filling the table's targets wires the component as well; a new animation button needs a
  // field there and an entry here.
  struct Row {
    const char* leftName;
    const char* leftLabel;
    engine::Ref<engine::Button>* left;
    const char* rightName;
    const char* rightLabel;
    engine::Ref<engine::Button>* right;
  };
  const Row rows[] = {
      {"slideInBtn", "Geser Masuk", &buttons.slideInBtn, "slideOutBtn", "Geser Keluar",
       &buttons.slideOutBtn},
      {"bounceInBtn", "Muncul", &buttons.bounceInBtn, "bounceOutBtn", "Hilang",
       &buttons.bounceOutBtn},
      {"moveBtn", "Pindah", &buttons.moveBtn, "moveBackBtn", "Kembali", &buttons.moveBackBtn},
      {"fadeBtn", "Berkedip", &buttons.fadeBtn, "flipBtn", "Balik", &buttons.flipBtn},
      {"swingBtn", "Ayun", &buttons.swingBtn, "stopBtn", "Berhenti", &buttons.stopBtn},
  };
  const Vec2 bottom{0.5f, 0};
  const Vec2 size{480, 116};
  // The five rows land at 930, 806, 682, 558 and 434. With buttons 116 high, a step of 124 leaves
  // a gap of 8 between rows, and offsets of 250 either side with a width of 480 leave 20 between
  // the columns.
  float y = 930;
  for (const Row& row : rows) {
    *row.left = &button(root, row.leftName, row.leftLabel, kButton, bottom, {-250, y}, size, 54);
    *row.right = &button(root, row.rightName, row.rightLabel, kButton, bottom, {250, y}, size, 54);
    y -= 124;
  }
  // Taller than the animation buttons and placed at 230, below the last row at 434; adding a sixth
  // row at 310 would run into them.
  const Vec2 popUpSize{480, 150};
  buttons.popUpBounceBtn = &button(root, "popUpBounceBtn", "Pop-up Pantul", kPopUpButton, bottom,
                                   {-250, 230}, popUpSize, 54);
  buttons.popUpSlideBtn = &button(root, "popUpSlideBtn", "Pop-up Geser", kPopUpButton, bottom,
                                  {250, 230}, popUpSize, 54);
}

}  // namespace

void AnimationDemo::build(engine::Scene& scene) {
  Node& root = SceneWidgets::screenRoot(scene, kBackground);
  label(root, "Title", "Animasi Panel", {0.5f, 1}, {0, -120}, {1000, 130}, 84, kTheme);
  Lumovara::CanvasAnimation& panel = buildPanel(root);

  // This node only carries the component; the buttons themselves hang from the root.
  Node& demoNode = root.addChild("AnimationDemo");
  auto& buttons = demoNode.addComponent<AnimationDemoButtons>();
  buttons.panel = &panel;
  buildButtons(root, buttons);
  // Last, so that the pop-ups cover everything.
  buildPopUps(root, buttons);
}
