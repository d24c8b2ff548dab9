#include "engine/host/Player.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/NodePath.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/host/FrameStats.h"
#include "engine/host/HeapPolicy.h"
#include "engine/host/TreeDump.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
double wallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Player::Player(PlayerOptions options)
    : options_(options),
      runtime_(std::make_unique<Runtime>(options.screenWidth, options.screenHeight)) {
  if (options_.fps <= 0) options_.fps = 60;
  if (options_.seed) Random::setSeed(*options_.seed);
  runtime_->system<EventSystem>(FrameStage::PointerEvents);
  wallClockStart_ = wallSeconds();
}

Player::~Player() = default;

bool Player::loadScene(const std::string& name) { return runtime_->loadSceneNow(name); }

bool Player::timeUp() const {
  // Half a frame of slack, so a limit of exactly N frames runs all N.
  return timeLimit_ && runtime_->time() + 0.5 * fixedDeltaTime() >= *timeLimit_;
}

void Player::step() { step(fixedDeltaTime()); }

void Player::step(double deltaTime) {
  if (timeUp()) return;
  std::vector<InputEvent> input;
  input.swap(pendingInput_);
  const double started = stats_ ? wallSeconds() : 0;
  const Scene* scene = runtime_->scene();
  runtime_->frame(deltaTime, input);
  if (returnMemoryAfterLoads_ && runtime_->scene() != scene) HeapPolicy::returnFreePages();
  if (stats_) stats_->add(wallSeconds() - started);
  if (options_.realtime) pace();
}

void Player::pace() {
  const double due = wallClockStart_ + runtime_->time();
  const double wait = due - wallSeconds();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

int Player::framesFor(double seconds, int fps) {
  const long long frames = checkedFramesFor(seconds, fps);
  if (frames < 0) return seconds > 0 ? std::numeric_limits<int>::max() : 0;
  return static_cast<int>(frames);
}

long long Player::checkedFramesFor(double seconds, int fps) {
  if (!std::isfinite(seconds) || seconds < 0) return -1;
  const double frames = std::round(seconds * fps);
  return frames > std::numeric_limits<int>::max() ? -1 : static_cast<long long>(frames);
}

void Player::stepFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested() && !timeUp(); ++i) step();
}

void Player::stepSeconds(double seconds) { stepFrames(framesFor(seconds, options_.fps)); }

void Player::press(Vec2 point) {
  pointer_ = point;
  queueInput({InputEvent::Kind::Press, point});
  step();
}

void Player::move(Vec2 point) {
  pointer_ = point;
  queueInput({InputEvent::Kind::Move, point});
  step();
}

void Player::release() {
  queueInput({InputEvent::Kind::Release, pointer_});
  step();
}

void Player::tap(Vec2 point) {
  press(point);
  release();
}

bool Player::tap(const std::string& path, std::string* error) {
  Node* node = find(path, error);
  if (!node) return false;
  const auto corners = node->rect().worldCorners();
  Vec2 centre;
  for (const Vec3& corner : corners) centre = centre + corner.xy() * 0.25f;
  tap(centre);
  return true;
}

void Player::drag(const std::vector<Vec2>& points, double seconds) {
  if (points.empty()) return;
  press(points.front());
  const int frames = std::max(1, framesFor(seconds, options_.fps));
  const size_t segments = points.size() - 1;
  for (int frame = 1; frame <= frames && segments > 0; ++frame) {
    const float along = static_cast<float>(frame) / frames * segments;
    const size_t segment = std::min(segments - 1, static_cast<size_t>(along));
    move(lerp(points[segment], points[segment + 1], along - segment));
  }
  release();
}

void Player::keyEscape() {
  pressEscape();
  releaseEscape();
}

void Player::pressEscape() {
  queueInput({InputEvent::Kind::EscapeDown, pointer_});
  step();
}

void Player::releaseEscape() {
  queueInput({InputEvent::Kind::EscapeUp, pointer_});
  step();
}

Node* Player::find(const std::string& path, std::string* error) const {
  NodePath::Lookup lookup = NodePath::find(*runtime_, path);
  if (!lookup.node && error) *error = lookup.error;
  return lookup.node;
}

nlohmann::json Player::dump() const { return TreeDump::dump(*runtime_); }

void Player::setRenderer(std::unique_ptr<Renderer> renderer) {
  renderer_ = renderer.get();
  runtime_->addSystem(FrameStage::Render, typeid(Renderer), std::move(renderer));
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
