/*
 * Turns pointer events and the interactable state into the button's look and its click event. The
 * down, up and exit handlers set pressed_ and call refreshTint(), which works the look out afresh.
 * update() calls it too, because the public flag and the groups above can change without telling
 * the button.
 */
#include "engine/ui/Button.h"

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::isInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::interactableAt(node());
}

namespace {
void greySubtree(Node& node, bool greyed) {
  for (const auto& component : node.components())
    if (component->hasTrait(Component::kGraphic))
      static_cast<Graphic&>(*component).stateGreyed = greyed;
  for (const auto& child : node.children()) greySubtree(*child, greyed);
}
}  // namespace

void Button::refreshTint() {
  const bool disabled = !isInteractable();
  showGreyed(disabled);
  Image* own = image();
  if (!own) return;
  // Disabled wins over pressed; its tint is white by default, so the greying alone shows it.
  if (disabled) own->stateTint = disabledTint;
  else own->stateTint = pressed_ ? pressedTint : Color::white();
}

// Walks the button's subtree only when the look changes, not every frame.
void Button::showGreyed(bool greyed) {
  if (greyed == greyed_) return;
  greyed_ = greyed;
  greySubtree(node(), greyed);
}

void Button::update() { refreshTint(); }

void Button::onDisable() {
  pressed_ = false;
  refreshTint();
}

void Button::onPointerDown(const PointerEventData&) {
  // A press on a disabled button is not remembered, so enabling it under a held pointer does not
  // show it pressed.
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
