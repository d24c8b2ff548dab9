#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// A click target: its own Image on the same node, a click event and an
// interactable flag. Pressed is a tint over the image; disabled greys the image
// and every graphic on the button (its label, its icon).
class Button : public ComponentOf<Button>,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerExitHandler,
               public PointerClickHandler {
 public:
  Event<> onClick;
  bool interactable = true;
  Color pressedTint{0.8f, 0.8f, 0.8f, 1};
  Color disabledTint = Color::white();

  Image* image() const { return getComponent<Image>(); }
  // Interactable, and not inside a group that turns interaction off.
  bool isInteractable() const;

  void update() override;
  void onDisable() override;
  void onPointerDown(const PointerEventData& event) override;
  void onPointerUp(const PointerEventData& event) override;
  void onPointerExit(const PointerEventData& event) override;
  void onPointerClick(const PointerEventData& event) override;
  void visitFields(FieldVisitor& visitor) override;

 private:
  void refreshTint();
  void showGreyed(bool greyed);
  bool pressed_ = false;
  bool greyed_ = false;
};

}  // namespace engine
