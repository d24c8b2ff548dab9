/*
 * Loads a banner and keeps its strip in step with the phase of the load. loadAd() asks the network
 * and posts the answer to its thread, where it changes the phase under the delivery lock and, on
 * failure, raises the event. syncStrip() compares the phase and the hidden flag with the strip;
 * loadAd(), hide(), show() and destroy() call it directly, and a frame callback calls it every
 * frame to pick up answers.
 */
#include "adsdk/BannerView.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

#include "adsdk/AdNetwork.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace adsdk {

// Held by the banner, its frame callback and its posted answers, so a late answer still finds
// valid state after the banner is deleted.
struct BannerView::State {
  enum class Phase { Idle, Loading, Loaded, Failed, Destroyed };

  State(std::string unit, AdSize adSize, AdPosition at)
      : adUnitId(std::move(unit)), size(adSize), position(at) {}

  const std::string adUnitId;
  const AdSize size;
  const AdPosition position;
  std::recursive_mutex delivery;  // held while the event is delivered
  BannerView* banner = nullptr;   // null once destroyed
  std::atomic<Phase> phase{Phase::Idle};
  uint64_t request = 0;
  // Main thread only.
  bool hidden = false;
  engine::Ref<engine::Node> view;
  int frameCallback = 0;
};

namespace {

using Phase = BannerView::State::Phase;

// A strip is engine state, so it comes and goes on the main thread: at once on
// a call, and in the frame after the network's answer.
void syncStrip(BannerView::State& state) {
  AdNetwork& network = AdNetwork::instance();
  const Phase phase = state.phase;
  const bool wanted = phase == Phase::Loaded && !state.hidden;
  if (wanted && !state.view) state.view = network.presentBanner(state.size, state.position);
  if (!wanted && state.view) {
    engine::destroy(*state.view);
    state.view = nullptr;
  }
  // The callback holds the state, so it must be removed here or the state would live on with it.
  if (phase == Phase::Destroyed) network.removeFrameCallback(state.frameCallback);
}

}  // namespace

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : state_(std::make_shared<State>(std::move(adUnitId), size, position)) {
  state_->banner = this;
  AdNetwork& network = AdNetwork::instance();
  ++network.stats().liveBanners;
  network.joinFrameLoop();
  state_->frameCallback = network.addFrameCallback([state = state_] { syncStrip(*state); });
}

BannerView::~BannerView() { destroy(); }

const std::string& BannerView::adUnitId() const { return state_->adUnitId; }
AdSize BannerView::size() const { return state_->size; }
AdPosition BannerView::position() const { return state_->position; }

void BannerView::loadAd(const AdRequest&) {
  uint64_t request = 0;
  {
    std::lock_guard lock(state_->delivery);
    if (state_->phase == Phase::Destroyed) return;
    state_->phase = Phase::Loading;
    request = ++state_->request;
  }
  // Loading is not Loaded, so a reload takes the old strip down until the new answer arrives.
  syncStrip(*state_);
  AdNetwork& network = AdNetwork::instance();
  const AdNetwork::Answer answer = network.answer(state_->adUnitId);
  network.thread().post(network.settings().loadSeconds, [state = state_, request, answer] {
    std::lock_guard lock(state->delivery);
    // Only the latest load counts: after two quick calls, the answer to request 1 finds request 2
    // and is dropped.
    if (!state->banner || state->request != request) return;
    state->phase = answer.filled ? Phase::Loaded : Phase::Failed;
    if (!answer.filled)
      state->banner->onAdFailedToLoad.invoke(*state->banner,
                                             AdFailedToLoadEventArgs{answer.message});
  });
}

void BannerView::hide() {
  state_->hidden = true;
  syncStrip(*state_);
}

void BannerView::show() {
  state_->hidden = false;
  syncStrip(*state_);
}

bool BannerView::isLoaded() const { return state_->phase == Phase::Loaded; }

bool BannerView::isVisible() const { return static_cast<bool>(state_->view); }

void BannerView::destroy() {
  AdNetwork& network = AdNetwork::instance();
  const bool onMainThread = !network.thread().onNetworkThread();
  if (!onMainThread)
    engine::Log::error("A banner advert should be destroyed on the main thread, not in its event.");
  {
    // Waits for an event being delivered on the other thread; the mutex is recursive, so destroy()
    // from inside that event does not deadlock.
    std::lock_guard lock(state_->delivery);
    // A second call stops here, as when the destructor follows destroy().
    if (!state_->banner) return;
    state_->banner = nullptr;
    state_->phase = Phase::Destroyed;
  }
  onAdFailedToLoad.removeAllListeners();
  // From the network's thread the strip goes in the next frame.
  if (!onMainThread) return;
  syncStrip(*state_);
  --network.stats().liveBanners;
}

}  // namespace adsdk
