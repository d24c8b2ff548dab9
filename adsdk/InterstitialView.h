#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace adsdk {

// The test interstitial on screen: its close button works from the first
// frame, and with autoCloseSeconds above 0 it closes by itself after that long.
class InterstitialView : public engine::ComponentOf<InterstitialView> {
 public:
  engine::Ref<engine::Button> closeBtn;
  double autoCloseSeconds = 0;
  std::function<void()> closeAction;

  void awake() override;
  void close();
  void visitFields(engine::FieldVisitor& visitor) override;
};

}  // namespace adsdk
