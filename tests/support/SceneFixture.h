#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/host/Player.h"

namespace testing_support {

// A headless player running a scene built by the test itself.
inline std::unique_ptr<engine::Player> playScene(std::function<void(engine::Scene&)> build,
                                                 engine::PlayerOptions options = {}) {
  static int counter = 0;
  const std::string name = "TestScene" + std::to_string(++counter);
  engine::SceneManager::registerScene(name, std::move(build));
  auto player = std::make_unique<engine::Player>(options);
  player->loadScene(name);
  return player;
}

}  // namespace testing_support
