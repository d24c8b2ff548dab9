/*
 * Builds a screen with a stretched drawing surface and a button that wipes it. CanvasResetButton
 * on the root joins the two: build() gives it both references, and its start() turns clicks into
 * ResetCanvas() calls.
 */
#include "app/scenes/CanvasDemo.h"

#include "app/writing/RawImageDrawer.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Clears the canvas when its button is clicked.
class CanvasResetButton : public engine::ComponentOf<CanvasResetButton> {
 public:
  engine::Ref<engine::Button> resetBtn;
  engine::Ref<RawImageDrawer> canvas;

  void start() override {
    // The canvas is looked up at each click, the button only here. Neither is checked for null, so
    // both must be set by then.
    resetBtn->onClick.addListener([this] { canvas->ResetCanvas(); });
  }

  void visitFields(engine::FieldVisitor& visitor) override {
    visitor.field("resetBtn", resetBtn);
    visitor.field("canvas", canvas);
  }
};

}  // namespace

void CanvasDemo::build(engine::Scene& scene) {
  using namespace engine;
  Node& root = scene.createRoot("Canvas");
  root.addComponent<Canvas>();

  Node& canvasNode = root.addChild("canvas");
  canvasNode.rect().stretch();
  canvasNode.addComponent<RawImage>();
  RawImageDrawer& drawer = canvasNode.addComponent<RawImageDrawer>();

  Node& buttonNode = root.addChild("resetBtn");
  // Centred 140 above the bottom edge, the button spans 60 to 220.
  buttonNode.rect().place({0.5f, 0}, {0, 140}, {420, 160});
  buttonNode.addComponent<Image>().color = Color::hex(0xF2A33A);
  Button& button = buttonNode.addComponent<Button>();
  Node& label = buttonNode.addChild("label");
  label.rect().stretch();
  Text& text = label.addComponent<Text>();
  text.text = "Hapus";
  text.fontSize = 80;

  CanvasResetButton& reset = root.addComponent<CanvasResetButton>();
  // Both references are filled after the component is added, so they have to be in place before
  // start() runs.
  reset.resetBtn = &button;
  reset.canvas = &drawer;
}
