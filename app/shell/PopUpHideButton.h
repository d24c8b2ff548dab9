#pragma once

#include "engine/core/Component.h"

namespace Lumovara {
class PopUpManager;
}

// Makes the button on its node close a pop-up: a "no" or "close" inside it.
class PopUpHideButton : public engine::ComponentOf<PopUpHideButton> {
 public:
  engine::Ref<Lumovara::PopUpManager> popUp;

  void awake() override;
  void visitFields(engine::FieldVisitor& visitor) override;
};
