#pragma once

#include <functional>
#include <memory>

#include "engine/host/Player.h"
#include "support/core/SceneFixture.h"

namespace testing_support {

// A headless player running a scene built by the test itself.
inline std::unique_ptr<engine::Player> playScene(std::function<void(engine::Scene&)> build,
                                                 engine::PlayerOptions options = {}) {
  return driveScene<engine::Player>(std::move(build), options);
}

}  // namespace testing_support
