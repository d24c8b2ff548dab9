/*
 * Advances a runtime frame by frame and feeds it pointer and Escape input. Events collect in
 * pendingInput_ until step(double) hands the batch to runFrame(), the virtual hook that calls the
 * runtime, and then sleeps if real-time pacing is on. The gesture calls are built from
 * queueInput() followed by step(), so a tap spans two frames. timeUp() gates both halves: past the
 * limit, input is dropped and no frame runs.
 */
#include "engine/core/FrameDriver.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "engine/core/NodePath.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"

namespace engine {

double FrameDriver::wallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

FrameDriver::FrameDriver(PlayerOptions options)
    : options_(options),
      runtime_(std::make_unique<Runtime>(options.screenWidth, options.screenHeight)) {
  // fixedDeltaTime() divides by this rate, so zero must not survive construction.
  if (options_.fps <= 0) options_.fps = 60;
  if (options_.seed) Random::setSeed(*options_.seed);
  wallClockStart_ = wallSeconds();
}

FrameDriver::~FrameDriver() = default;

bool FrameDriver::loadScene(const std::string& name) { return runtime_->loadSceneNow(name); }

// At 60 fps with a limit of 1 second, 59 frames give about 0.983 + 0.008, still short, so the 60th
// runs; after it the 61st is refused even if rounding left the clock slightly under 1.
bool FrameDriver::timeUp() const {
  // Half a frame of slack, so a limit of exactly N frames runs all N.
  return timeLimit_ && runtime_->time() + 0.5 * fixedDeltaTime() >= *timeLimit_;
}

void FrameDriver::step() { step(fixedDeltaTime()); }

void FrameDriver::queueInput(InputEvent event) {
  if (!timeUp()) pendingInput_.push_back(event);
}

void FrameDriver::step(double deltaTime) {
  if (timeUp()) return;
  // Both lists keep their room from frame to frame: queueing input allocates nothing.
  frameInput_.clear();
  // Taken before the frame runs, so input queued during it waits in pendingInput_ for the next
  // one.
  frameInput_.swap(pendingInput_);
  runFrame(deltaTime, frameInput_);
  if (options_.realtime) pace();
}

void FrameDriver::runFrame(double deltaTime, const std::vector<InputEvent>& input) {
  runtime_->frame(deltaTime, input);
}

void FrameDriver::pace() {
  // Due times count from construction, not from the last frame, so an overlong sleep shortens the
  // next wait, and a late run does not sleep until it has caught up.
  const double due = wallClockStart_ + runtime_->time();
  const double wait = due - wallSeconds();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

int FrameDriver::framesFor(double seconds, int fps) {
  if (std::isnan(seconds) || seconds <= 0) return 0;
  const double frames = std::round(seconds * fps);
  constexpr int kMost = std::numeric_limits<int>::max();
  // Clamped before the cast, because converting a double beyond int's range is undefined; infinity
  // ends up here too.
  return frames >= kMost ? kMost : static_cast<int>(frames);
}

void FrameDriver::stepFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested() && !timeUp(); ++i) step();
}

void FrameDriver::stepSeconds(double seconds) { stepFrames(framesFor(seconds, options_.fps)); }

void FrameDriver::press(Vec2 point) {
  pointer_ = point;
  queueInput({InputEvent::Kind::Press, point});
  step();
}

void FrameDriver::move(Vec2 point) {
  pointer_ = point;
  queueInput({InputEvent::Kind::Move, point});
  step();
}

void FrameDriver::release() {
  queueInput({InputEvent::Kind::Release, pointer_});
  step();
}

void FrameDriver::tap(Vec2 point) {
  press(point);
  release();
}

bool FrameDriver::tap(const std::string& path, std::string* error) {
  Node* node = find(path, error);
  if (!node) return false;
  const auto corners = node->rect().worldCorners();
  Vec2 centre;
  for (const Vec3& corner : corners) centre = centre + corner.xy() * 0.25f;
  tap(centre);
  return true;
}

void FrameDriver::drag(const std::vector<Vec2>& points, double seconds) {
  if (points.empty()) return;
  press(points.front());
  const int frames = std::max(1, framesFor(seconds, options_.fps));
  const size_t segments = points.size() - 1;
  for (int frame = 1; frame <= frames && segments > 0 && !quitRequested() && !timeUp(); ++frame) {
    const float along = static_cast<float>(frame) / frames * segments;
    // With 3 points and 4 frames, along runs 0.5, 1, 1.5, 2; the min keeps the last value in
    // segment 1 at fraction 1, which is the final point.
    const size_t segment = std::min(segments - 1, static_cast<size_t>(along));
    move(lerp(points[segment], points[segment + 1], along - segment));
  }
  release();
}

void FrameDriver::keyEscape() {
  pressEscape();
  releaseEscape();
}

void FrameDriver::pressEscape() {
  queueInput({InputEvent::Kind::EscapeDown, pointer_});
  step();
}

void FrameDriver::releaseEscape() {
  queueInput({InputEvent::Kind::EscapeUp, pointer_});
  step();
}

Node* FrameDriver::find(const std::string& path, std::string* error) const {
  NodePath::Lookup lookup = NodePath::find(*runtime_, path);
  if (!lookup.node && error) *error = lookup.error;
  return lookup.node;
}

}  // namespace engine
