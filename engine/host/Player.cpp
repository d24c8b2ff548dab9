/*
 * Wraps the FrameDriver's frame with timing and with returning memory after a scene change, and
 * passes tree dumps and screenshots on to TreeDump and the renderer.
 */
#include "engine/host/Player.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/host/FrameStats.h"
#include "engine/host/HeapPolicy.h"
#include "engine/host/TreeDump.h"
#include "engine/render/Renderer.h"

namespace engine {

Player::Player(PlayerOptions options) : FrameDriver(options) {}

Player::~Player() = default;

void Player::runFrame(double deltaTime, const std::vector<InputEvent>& input) {
  const double started = stats_ ? wallSeconds() : 0;
  // Kept only to compare addresses afterwards; the frame may have replaced the scene, so it must
  // not be dereferenced.
  const Scene* scene = runtime().scene();
  FrameDriver::runFrame(deltaTime, input);
  // Runs before the time is taken, so the cost of returning pages counts in that frame.
  if (returnMemoryAfterLoads_ && runtime().scene() != scene) HeapPolicy::returnFreePages();
  if (stats_) stats_->add(wallSeconds() - started);
}

nlohmann::json Player::dump() const { return TreeDump::dump(runtime()); }

void Player::setRenderer(std::unique_ptr<Renderer> renderer) {
  // Ownership is handed to attach; renderer_ is only a plain pointer to the renderer it returns.
  renderer_ = &Renderer::attach(runtime(), std::move(renderer));
}

bool Player::screenshot(const std::string& path, std::string* reason) {
  std::string error;
  if (!renderer_) error = "no renderer is attached";
  else if (renderer_->saveScreenshot(path, error)) return true;
  Log::error("Screenshot \"" + path + "\" not written: " + error);
  if (reason) *reason = error;
  return false;
}

}  // namespace engine
