/*
 * Dims a button through the alpha of a CanvasGroup on its node, and reads the same alpha back to
 * tell whether it is dimmed.
 */
#include "app/shell/BusyLook.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

void BusyLook::show(engine::Button& button, bool busy) {
  auto* group = button.getComponent<engine::CanvasGroup>();
  if (!group) {
    // A button that was never dimmed needs no group to look normal.
    if (!busy) return;
    group = &button.node().addComponent<engine::CanvasGroup>();
  }
  group->alpha = busy ? kBusyAlpha : 1;
}

bool BusyLook::shown(const engine::Button& button) {
  const auto* group = button.getComponent<engine::CanvasGroup>();
  return group && group->alpha < 1;
}
