/*
 * Builds a scene with one panel and one button, and a component that sends the panel to the
 * opposite side on each click. The side is kept as a flag that flips before the tween starts, so
 * it names the target, not where the panel is at that moment.
 */
#include "app/demos/DemoScene.h"

#include "app/scenes/SceneWidgets.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tween/Tweens.h"

namespace {

// Moves the panel to the other side each time the button is clicked.
class PanelMover : public engine::ComponentOf<PanelMover> {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::RectTransform> panel;

  void start() override {
    button->onClick.addListener(*this, [this] { move(); });
  }

  void visitFields(engine::FieldVisitor& visitor) override {
    visitor.field("button", button);
    visitor.field("panel", panel);
  }

 private:
  void move() {
    onLeft_ = !onLeft_;
    const bool left = onLeft_;
    // A click during a move ends the running tween first, so two tweens do not pull the panel in
    // different directions.
    tween::kill(*panel);
    // The completion handler captures the local copy, so the logged side is the one this tween
    // aimed for, even if onLeft_ has flipped since.
    tween::anchoredPosition(*panel, {left ? -250.0f : 250.0f, 0}, 0.6f)
        .setEase(tween::Ease::OutBounce)
        .onComplete(*this,
                    [left] { engine::Log::info(left ? "Panel moved left" : "Panel moved right"); });
  }
  // False matches the panel's starting x of 250 in build(), so the first click sends it to -250;
  // change both together.
  bool onLeft_ = false;
};

}  // namespace

void DemoScene::build(engine::Scene& scene) {
  using namespace engine;
  Node& canvas = SceneWidgets::screenRoot(scene, Color::hex(0xFFF6E0));

  Node& panel = canvas.addChild("panel");
  panel.rect().place({0.5f, 0.6f}, {250, 0}, {400, 400});
  panel.addComponent<Image>().color = Color::hex(0x2E9E6B);

  Button& button =
      SceneWidgets::labelledButton(canvas, "button", Color::hex(0xF2A33A), "Geser", 90);
  button.rect().place({0.5f, 0.25f}, {0, 0}, {600, 200});

  PanelMover& mover = canvas.addComponent<PanelMover>();
  mover.button = &button;
  mover.panel = &panel.rect();
}
