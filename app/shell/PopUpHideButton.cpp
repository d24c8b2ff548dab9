/*
 * Wires the node's button once at awake; the pop-up is tested at click time, so it may be set
 * later.
 */
#include "app/shell/PopUpHideButton.h"

#include "app/anim/PopUpManager.h"
#include "engine/ui/Button.h"

void PopUpHideButton::awake() {
  if (auto* button = getComponent<engine::Button>())
    button->onClick.addListener(*this, [this] {
      if (popUp) popUp->hide();
    });
}

void PopUpHideButton::visitFields(engine::FieldVisitor& visitor) { visitor.field("popUp", popUp); }
