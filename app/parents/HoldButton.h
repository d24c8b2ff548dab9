#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class RectTransform;
}

// A button that acts only once it has been held down for holdSeconds without
// the finger leaving it: a tap, an early lift or a slide off starts it over.
// Its fill (anchored at the left of a bar) grows as the hold goes on.
//
//   state    left by
//   idle     press on it -> holding
//   holding  lift, slide off, disable -> idle; holdSeconds held -> onHeld, idle
class HoldButton : public engine::ComponentOf<HoldButton>,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler,
                   public engine::PointerExitHandler {
 public:
  float holdSeconds = 3;
  engine::Ref<engine::RectTransform> fill;
  engine::Event<> onHeld;

  void update() override;
  void onDisable() override;
  void onPointerDown(const engine::PointerEventData& event) override;
  void onPointerUp(const engine::PointerEventData& event) override;
  void onPointerExit(const engine::PointerEventData& event) override;
  void visitFields(engine::FieldVisitor& visitor) override;

  // How much of the hold is done, 0 to 1.
  float progress() const;
  bool holding() const { return holding_; }

 private:
  void letGo();
  void showFill();

  bool holding_ = false;
  double held_ = 0;
};
