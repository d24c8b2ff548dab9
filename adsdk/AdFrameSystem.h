#pragma once

#include "engine/core/Runtime.h"

namespace adsdk {

// Moves the network's clock on in every frame's network stage, before routines
// resume, so a routine waiting for an advert sees it loaded in the frame it is due.
class AdFrameSystem final : public engine::FrameSystem {
 public:
  void onFrame(engine::Runtime& runtime) override;
};

}  // namespace adsdk
