#include "adsdk/InterstitialAd.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

#include "adsdk/AdNetwork.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace adsdk {

// Shared by the advert, the tasks its requests leave on the network's thread
// and its view, so that each of them may outlive the others.
struct InterstitialAd::State {
  enum class Phase { Idle, Loading, Loaded, Failed, Showing, Closed, Destroyed };

  explicit State(std::string unit) : adUnitId(std::move(unit)) {}

  // Runs FN with the advert, unless it has been destroyed; destroy() waits for it.
  template <class Fn>
  void deliver(Fn&& fn) {
    std::lock_guard lock(delivery);
    if (ad) fn(*ad);
  }

  const std::string adUnitId;
  // Held while an event is delivered and while the phase changes.
  std::recursive_mutex delivery;
  InterstitialAd* ad = nullptr;  // null once destroyed
  std::atomic<Phase> phase{Phase::Idle};
  uint64_t request = 0;            // the load whose answer counts
  engine::Ref<engine::Node> view;  // main thread only
};

namespace {

using Phase = InterstitialAd::State::Phase;

// The view is engine state: it goes on the main thread.
void dropView(InterstitialAd::State& state) {
  if (state.view) engine::destroy(*state.view);
  state.view = nullptr;
}

// The close button, the timer or the back key: the view goes at once, the
// event follows on the network's thread within the frame.
void closeShown(const std::shared_ptr<InterstitialAd::State>& state) {
  bool closed = false;
  {
    std::lock_guard lock(state->delivery);
    if (state->phase == Phase::Showing) {
      state->phase = Phase::Closed;
      closed = true;
    }
  }
  dropView(*state);
  if (!closed) return;
  AdNetwork::instance().thread().post(0, [state] {
    state->deliver([](InterstitialAd& ad) { ad.onAdClosed.invoke(ad, AdEventArgs{}); });
  });
}

}  // namespace

InterstitialAd::InterstitialAd(std::string adUnitId)
    : state_(std::make_shared<State>(std::move(adUnitId))) {
  state_->ad = this;
  AdNetwork& network = AdNetwork::instance();
  ++network.stats().liveInterstitials;
  network.joinFrameLoop();
}

InterstitialAd::~InterstitialAd() { destroy(); }

const std::string& InterstitialAd::adUnitId() const { return state_->adUnitId; }

void InterstitialAd::loadAd(const AdRequest&) {
  uint64_t request = 0;
  bool onScreen = false;
  {
    std::lock_guard lock(state_->delivery);
    const Phase phase = state_->phase;
    if (phase == Phase::Destroyed) return;
    onScreen = phase == Phase::Showing;
    if (!onScreen) {
      state_->phase = Phase::Loading;
      request = ++state_->request;
    }
  }
  if (onScreen) {
    engine::Log::warning("An interstitial advert on screen cannot load another one.");
    return;
  }
  AdNetwork& network = AdNetwork::instance();
  const AdNetwork::Answer answer = network.answer(state_->adUnitId);
  network.thread().post(network.settings().loadSeconds, [state = state_, request, answer] {
    state->deliver([&](InterstitialAd& ad) {
      if (state->request != request) return;
      state->phase = answer.filled ? Phase::Loaded : Phase::Failed;
      if (!answer.filled) ad.onAdFailedToLoad.invoke(ad, AdFailedToLoadEventArgs{answer.message});
    });
  });
}

bool InterstitialAd::isLoaded() const {
  const Phase phase = state_->phase;
  return phase == Phase::Loaded || phase == Phase::Showing;
}

bool InterstitialAd::isShowing() const { return state_->phase == Phase::Showing; }

void InterstitialAd::show() {
  const Phase phase = state_->phase;
  if (phase == Phase::Showing || phase == Phase::Destroyed) return;
  if (phase != Phase::Loaded) {
    engine::Log::warning("The interstitial advert is not loaded, so it is not shown.");
    return;
  }
  AdNetwork& network = AdNetwork::instance();
  // The view keeps the state: it can be closed even once the advert is gone.
  engine::Node* view =
      network.presentInterstitial(state_->adUnitId, [state = state_] { closeShown(state); });
  if (!view) return;
  {
    std::lock_guard lock(state_->delivery);
    state_->phase = Phase::Showing;
  }
  state_->view = view;
  network.thread().post(0, [state = state_] {
    state->deliver([](InterstitialAd& ad) { ad.onAdOpening.invoke(ad, AdEventArgs{}); });
  });
}

void InterstitialAd::destroy() {
  AdNetwork& network = AdNetwork::instance();
  // From inside one of its own events the advert is let go of at once, and its
  // view, which is engine state, goes on the main thread within the frame.
  const bool onMainThread = !network.thread().onNetworkThread();
  if (!onMainThread)
    engine::Log::error(
        "An interstitial advert should be destroyed on the main thread, not in its events.");
  {
    std::lock_guard lock(state_->delivery);
    if (!state_->ad) return;
    state_->ad = nullptr;
    state_->phase = Phase::Destroyed;
  }
  onAdFailedToLoad.removeAllListeners();
  onAdOpening.removeAllListeners();
  onAdClosed.removeAllListeners();
  auto release = [state = state_] {
    dropView(*state);
    --AdNetwork::instance().stats().liveInterstitials;
  };
  if (onMainThread) release();
  else network.runOnMainThread(std::move(release));
}

}  // namespace adsdk
