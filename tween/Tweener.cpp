#include "tween/Tweener.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "tween/TweenState.h"

namespace tween {

using engine::safeCall;

namespace {

// The component a tween animates, named in the log when its code throws.
const engine::Component* ownerOf(const TweenState& state) {
  return state.targetAlive() ? dynamic_cast<const engine::Component*>(state.target()) : nullptr;
}

}  // namespace

Tweener::~Tweener() {
  // Completions may hold handles to their own tween; dropping them breaks the cycle.
  for (auto& state : tweens_) state->kill();
}

Tweener& Tweener::current() {
  return engine::Runtime::require().system<Tweener>(engine::FrameStage::Tweens);
}

Tweener* Tweener::find() {
  engine::Runtime* runtime = engine::Runtime::current();
  return runtime ? runtime->findSystem<Tweener>() : nullptr;
}

Tween Tweener::add(std::shared_ptr<TweenState> state) {
  state->setCreatedFrame(engine::Runtime::require().frameCount());
  tweens_.push_back(state);
  return Tween(std::move(state));
}

void Tweener::onFrame(engine::Runtime& runtime) {
  const uint64_t frame = runtime.frameCount();
  const double deltaTime = runtime.deltaTime();
  // Completions may add tweens (which wait for the next frame) but never remove
  // any: the states stay owned by the list until the sweep below.
  const size_t count = tweens_.size();
  bool anyEnded = false;
  for (size_t i = 0; i < count; ++i) {
    TweenState& state = *tweens_[i];
    if (state.createdFrame() >= frame) continue;
    advance(runtime, state, deltaTime);
    anyEnded = anyEnded || !state.isActive();
  }
  // Tweens killed since they last ran are found here in the next frame.
  if (anyEnded)
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& state) { return !state->isActive(); });
}

void Tweener::advance(engine::Runtime& runtime, TweenState& state, double deltaTime) {
  bool completed = false;
  try {
    completed = state.advance(deltaTime);
  } catch (...) {
    // A getter or setter threw: log it the engine's way and drop this tween only.
    const std::exception_ptr error = std::current_exception();
    state.kill();
    runtime.safeCall(ownerOf(state), "tween setter", [&error] { std::rethrow_exception(error); });
    return;
  }
  if (!completed) return;
  const std::function<void()> completion = state.takeCompletion();
  if (completion) safeCall(state.completionOwner(), "tween completion", completion);
}

template <class Match>
int Tweener::killWhere(Match match) {
  int killed = 0;
  for (auto& state : tweens_)
    if (state->isActive() && match(*state)) {
      state->kill();
      ++killed;
    }
  return killed;
}

int Tweener::killTarget(const engine::Object& target) {
  return killWhere([&](const TweenState& state) { return state.target() == &target; });
}

int Tweener::killNode(const engine::Node& node) {
  return killWhere([&](const TweenState& state) { return state.node() == &node; });
}

int Tweener::killAll() {
  return killWhere([](const TweenState&) { return true; });
}

int Tweener::activeCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [](const auto& state) { return state->isActive(); }));
}

}  // namespace tween
