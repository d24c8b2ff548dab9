#pragma once

#include "engine/core/Runtime.h"

namespace adsdk {

// In every frame's pointer stage, before the app's updates: Escape (Android
// back) goes to an interstitial on screen, which it closes, instead of to the
// app under it.
class AdBackKey final : public engine::FrameSystem {
 public:
  void onFrame(engine::Runtime& runtime) override;
};

}  // namespace adsdk
