#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "adsdk/AdEventArgs.h"
#include "adsdk/AdSize.h"
#include "adsdk/NetworkSettings.h"
#include "adsdk/NetworkThread.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class Runtime;
}  // namespace engine

namespace adsdk {

// The simulated ad network behind the SDK: it answers requests by the
// "ads.network" settings, runs its thread, and puts the test adverts on the
// screen. One per process, like the SDK it stands for. Everything but
// initialized() and thread() belongs to the main thread.
//
// The adverts are drawn by the engine's UI on "AdOverlay", a root with a canvas
// above every scene (sorting order kOverlaySortingOrder) that is kept across
// scene loads: an SDK's views live above the app, not in its scenes. Each
// advert's own node comes and goes with it.
class AdNetwork {
 public:
  static constexpr int kOverlaySortingOrder = 30000;

  struct Answer {
    bool filled = false;
    std::string message;  // why not, when not filled
  };
  // What the network has seen (tests read it).
  struct Stats {
    int loadRequests = 0;
    std::string lastAdUnitId;
    int liveInterstitials = 0;
    int liveBanners = 0;
    int interstitialsShown = 0;
  };

  static AdNetwork& instance();

  void initialize(std::function<void(const InitializationStatus&)> onComplete);
  bool initialized() const { return initialized_.load(); }
  const NetworkSettings& settings() const { return settings_; }
  NetworkThread& thread() { return thread_; }

  // Decides a load request now; the answer arrives after settings().loadSeconds.
  Answer answer(const std::string& adUnitId);

  // The interstitial's view over the whole screen, or nullptr (with a warning)
  // while another one is on screen. CLOSE runs when the child or the timer closes it.
  engine::Node* presentInterstitial(const std::string& adUnitId, std::function<void()> close);
  // The banner's strip; a button under it is reported with a warning.
  engine::Node* presentBanner(AdSize size, AdPosition position);
  engine::Node* overlay();

  // Called on the main thread in every frame's network stage, after the clock moved.
  int addFrameCallback(std::function<void()> callback);
  void removeFrameCallback(int id);
  // From any thread: TASK runs on the main thread in the network stage of this
  // frame (of the next, when the network's thread gets there late), for engine
  // state that an event on the network's thread must not touch.
  void runOnMainThread(std::function<void()> task);
  // Joins the frame loop of the running player, if there is one.
  void joinFrameLoop();
  void frame(engine::Runtime& runtime);
  // Escape (Android back) released while an interstitial is on screen closes
  // it, as back does on a phone, and is taken from the app; true if it was.
  // Run in the pointer stage, before the app's updates see the key.
  bool takeBackKey(engine::Runtime& runtime);

  Stats& stats() { return stats_; }

  // Back to a fresh process: not initialised, nothing pending, default
  // settings. For tests, with no advert alive.
  void reset();

 private:
  AdNetwork() = default;
  void reportCoveredButtons(const engine::Node& strip) const;
  void runMainTasks();

  NetworkThread thread_;
  std::atomic<bool> initialized_{false};
  NetworkSettings settings_;
  double fillCredit_ = 0.5;  // the share of a filled request owed so far
  std::map<int, std::function<void()>> frameCallbacks_;
  int nextCallbackId_ = 1;
  std::mutex mainTasksMutex_;
  std::vector<std::function<void()>> mainTasks_;
  engine::Ref<engine::Node> overlay_;
  engine::Ref<engine::Node> shownInterstitial_;
  Stats stats_;
};

}  // namespace adsdk
