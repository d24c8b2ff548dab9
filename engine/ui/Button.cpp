#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::isInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::interactableAt(node());
}

void Button::refreshTint() {
  Image* own = image();
  if (!own) return;
  if (!isInteractable()) own->stateTint = disabledTint;
  else own->stateTint = pressed_ ? pressedTint : Color::white();
}

void Button::update() { refreshTint(); }

void Button::onDisable() {
  pressed_ = false;
  refreshTint();
}

void Button::onPointerDown(const PointerEventData&) {
  pressed_ = isInteractable();
  refreshTint();
}

void Button::onPointerUp(const PointerEventData&) {
  pressed_ = false;
  refreshTint();
}

void Button::onPointerExit(const PointerEventData&) {
  pressed_ = false;
  refreshTint();
}

void Button::onPointerClick(const PointerEventData&) {
  if (isInteractable()) onClick.invoke();
}

void Button::visitFields(FieldVisitor& visitor) { visitor.field("interactable", interactable); }

}  // namespace engine
