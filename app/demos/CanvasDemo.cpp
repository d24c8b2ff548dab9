/*
 * Builds a screen-filling drawing surface with a button at the bottom that clears it. A small
 * component on the root holds references to both and joins them with a click listener in start(),
 * so build() must set the two references before that runs.
 */
#include "app/demos/CanvasDemo.h"

#include "app/scenes/SceneWidgets.h"
#include "app/writing/RawImageDrawer.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"

namespace {

// Clears the canvas when its button is clicked.
class CanvasResetButton : public engine::ComponentOf<CanvasResetButton> {
 public:
  engine::Ref<engine::Button> resetBtn;
  engine::Ref<RawImageDrawer> canvas;

  void start() override {
    resetBtn->onClick.addListener(*this, [this] { canvas->ResetCanvas(); });
  }

  void visitFields(engine::FieldVisitor& visitor) override {
    visitor.field("resetBtn", resetBtn);
    visitor.field("canvas", canvas);
  }
};

}  // namespace

void CanvasDemo::build(engine::Scene& scene) {
  using namespace engine;
  Node& root = SceneWidgets::screenRoot(scene, Color::white());

  Node& canvasNode = root.addChild("canvas");
  canvasNode.rect().stretch();
  canvasNode.addComponent<RawImage>();
  RawImageDrawer& drawer = canvasNode.addComponent<RawImageDrawer>();

  // Added after the canvas, which fills the whole screen, so that the button lies on top of it and
  // stays visible.
  Button& button =
      SceneWidgets::labelledButton(root, "resetBtn", Color::hex(0xF2A33A), "Hapus", 80);
  button.rect().place({0.5f, 0}, {0, 140}, {420, 160});

  CanvasResetButton& reset = root.addComponent<CanvasResetButton>();
  reset.resetBtn = &button;
  reset.canvas = &drawer;
}
