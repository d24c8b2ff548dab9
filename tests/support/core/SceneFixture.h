#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/FrameDriver.h"
#include "engine/core/SceneManager.h"

namespace testing_support {

// A headless DRIVER running a scene built by the test itself: a FrameDriver in
// the tests of the lower layers, a Player (support/host/SceneFixture.h) above.
template <class Driver = engine::FrameDriver>
std::unique_ptr<Driver> driveScene(std::function<void(engine::Scene&)> build,
                                   engine::PlayerOptions options = {}) {
  static int counter = 0;
  const std::string name = "TestScene" + std::to_string(++counter);
  engine::SceneManager::registerScene(name, std::move(build));
  auto driver = std::make_unique<Driver>(options);
  driver->loadScene(name);
  return driver;
}

}  // namespace testing_support
