/*
 * Counts frame time from a press in update(); a finished hold, a lift, a slide off and a disable
 * all end in letGo(), which clears the count and redraws the fill.
 */
#include "app/parents/HoldButton.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"

void HoldButton::update() {
  if (!holding_) return;
  held_ += engine::Time::deltaTime();
  showFill();
  if (held_ < holdSeconds) return;
  // The hold ends before the listeners run, so they find an idle button and one press fires onHeld
  // once.
  letGo();
  onHeld.invoke();
}

void HoldButton::onDisable() { letGo(); }

void HoldButton::onPointerDown(const engine::PointerEventData&) {
  holding_ = true;
  held_ = 0;
  showFill();
}

void HoldButton::onPointerUp(const engine::PointerEventData&) { letGo(); }

void HoldButton::onPointerExit(const engine::PointerEventData&) { letGo(); }

void HoldButton::letGo() {
  holding_ = false;
  held_ = 0;
  showFill();
}

float HoldButton::progress() const {
  // The last frame may overshoot, say 3.02 s of 3, hence the clamp; a holdSeconds of zero counts
  // as done without dividing.
  return holdSeconds > 0 ? std::clamp(static_cast<float>(held_ / holdSeconds), 0.0f, 1.0f) : 1;
}

void HoldButton::showFill() {
  if (fill) fill->anchorMax.x = progress();
}

void HoldButton::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("holdSeconds", holdSeconds);
  visitor.field("fill", fill);
}
