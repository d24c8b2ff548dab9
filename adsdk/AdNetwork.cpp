/*
 * Answers load requests, drives the network's clock from the frame loop and keeps the node the
 * adverts hang from. Adverts get a verdict from answer() at once and post its delivery to the
 * thread themselves; presentInterstitial() and presentBanner() build the views under one overlay
 * node. Each frame() advances the thread, then runs queued main-thread tasks, then the frame
 * callbacks, so what an event queued or changed can be acted on in the same frame. The task queue
 * has a mutex; the callbacks, overlay and stats have none and count on main-thread use.
 */
#include "adsdk/AdNetwork.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "adsdk/AdBackKey.h"
#include "adsdk/AdFrameSystem.h"
#include "adsdk/InterstitialView.h"
#include "adsdk/TestAdViews.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/SafeCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace adsdk {

namespace {

struct Box {
  float left, bottom, right, top;
};

// Corners are folded into minimum and maximum, so a rotated or flipped node still gets an upright
// box around it.
Box screenBox(const engine::Node& node) {
  const auto corners = node.rect().worldCorners();
  Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const auto& corner : corners) {
    box.left = std::min(box.left, corner.x);
    box.bottom = std::min(box.bottom, corner.y);
    box.right = std::max(box.right, corner.x);
    box.top = std::max(box.top, corner.y);
  }
  return box;
}

// Strict comparisons: boxes that only share an edge, one's top at 50 and the other's bottom at 50,
// do not overlap.
bool overlaps(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool isInside(const engine::Node& node, const engine::Node& ancestor) {
  for (const engine::Node* up = &node; up; up = up->parent())
    if (up == &ancestor) return true;
  return false;
}

}  // namespace

AdNetwork& AdNetwork::instance() {
  static AdNetwork network;
  return network;
}

void AdNetwork::initialize(std::function<void(const InitializationStatus&)> onComplete) {
  settings_ = NetworkSettings::fromSettings();
  initialized_ = true;
  joinFrameLoop();
  if (!onComplete) return;
  thread_.post(0, [onComplete = std::move(onComplete)] {
    onComplete(InitializationStatus{true, "The test ad network is ready."});
  });
}

AdNetwork::Answer AdNetwork::answer(const std::string& adUnitId) {
  ++stats_.loadRequests;
  stats_.lastAdUnitId = adUnitId;
  // Both refusals come after the request is counted but before the fill credit grows, so they
  // leave the pattern of fills alone.
  if (!initialized()) return {false, "Mobile ads have not been initialized."};
  if (adUnitId.empty()) return {false, "The ad unit ID is empty."};
  // A steady share of requests is filled, the same in every run.
  fillCredit_ += settings_.fill;
  // With a fill of 0.25 the credit goes 0.75, 1.0 (filled, back to 0), 0.25, 0.5, 0.75, 1.0
  // (filled): one in four. Starting from 0.5, a fill of 1 fills every request and a fill of 0
  // none.
  if (fillCredit_ >= 1) {
    fillCredit_ -= 1;
    return {true, {}};
  }
  return {false, settings_.noFillMessage()};
}

engine::Node* AdNetwork::overlay() {
  engine::Runtime* runtime = engine::Runtime::current();
  if (!runtime || !runtime->scene()) return nullptr;
  // An overlay that belongs to another runtime is not reused; a new one is made in the current
  // scene.
  if (overlay_ && overlay_->runtime() == runtime) return overlay_.get();
  engine::Node& root = runtime->scene()->createRoot("AdOverlay");
  root.addComponent<engine::Canvas>().sortingOrder = kOverlaySortingOrder;
  engine::dontDestroyOnLoad(root);
  overlay_ = &root;
  return &root;
}

engine::Node* AdNetwork::presentInterstitial(const std::string& adUnitId,
                                             std::function<void()> close) {
  joinFrameLoop();
  // Closing does not clear this reference here; the check counts on it reading empty once the
  // advert has destroyed its view.
  if (shownInterstitial_) {
    engine::Log::warning("An interstitial advert is already on screen; another one is not shown.");
    return nullptr;
  }
  engine::Node* root = overlay();
  if (!root) return nullptr;
  engine::Node& view =
      TestAdViews::interstitial(*root, adUnitId, settings_.autoCloseSeconds, std::move(close));
  shownInterstitial_ = &view;
  ++stats_.interstitialsShown;
  return &view;
}

engine::Node* AdNetwork::presentBanner(AdSize size, AdPosition position) {
  engine::Node* root = overlay();
  if (!root) return nullptr;
  engine::Node& strip = TestAdViews::banner(*root, size, position);
  reportCoveredButtons(strip);
  return &strip;
}

void AdNetwork::reportCoveredButtons(const engine::Node& strip) const {
  const Box box = screenBox(strip);
  for (const engine::Button* button : engine::findObjectsOfType<engine::Button>()) {
    if (overlay_ && isInside(button->node(), *overlay_)) continue;
    if (overlaps(box, screenBox(button->node())))
      engine::Log::warning("The test banner covers the button " + button->node().path() +
                           "; a scene with a banner keeps the strip it takes free of buttons.");
  }
}

int AdNetwork::addFrameCallback(std::function<void()> callback) {
  const int id = nextCallbackId_++;
  frameCallbacks_.emplace(id, std::move(callback));
  return id;
}

void AdNetwork::removeFrameCallback(int id) { frameCallbacks_.erase(id); }

void AdNetwork::runOnMainThread(std::function<void()> task) {
  std::lock_guard lock(mainTasksMutex_);
  mainTasks_.push_back(std::move(task));
}

void AdNetwork::joinFrameLoop() {
  if (engine::Runtime* runtime = engine::Runtime::current()) {
    runtime->system<AdFrameSystem>(engine::FrameStage::Network);
    runtime->system<AdBackKey>(engine::FrameStage::PointerEvents);
  }
}

void AdNetwork::frame(engine::Runtime& runtime) {
  thread_.advance(runtime.deltaTime());
  runMainTasks();
  // A callback may add or remove callbacks.
  std::vector<int> ids;
  for (const auto& [id, callback] : frameCallbacks_) ids.push_back(id);
  for (int id : ids)
    if (auto it = frameCallbacks_.find(id); it != frameCallbacks_.end()) {
      // Copied because a callback may remove itself, as a destroyed banner's does, and would
      // otherwise be freed while it runs.
      const std::function<void()> callback = it->second;
      engine::safeCall(nullptr, "ad network frame callback", callback);
    }
}

void AdNetwork::runMainTasks() {
  std::vector<std::function<void()>> tasks;
  {
    // Tasks are swapped out and run without the lock, so a task may queue another through
    // runOnMainThread() without deadlock; that one waits for the next frame.
    std::lock_guard lock(mainTasksMutex_);
    tasks.swap(mainTasks_);
  }
  for (const auto& task : tasks) engine::safeCall(nullptr, "ad network main-thread task", task);
}

bool AdNetwork::takeBackKey(engine::Runtime& runtime) {
  if (!runtime.input().escapeReleased || !shownInterstitial_ ||
      shownInterstitial_->runtime() != &runtime)
    return false;
  runtime.takeEscape();
  if (auto* view = shownInterstitial_->getComponent<InterstitialView>()) view->close();
  return true;
}

void AdNetwork::reset() {
  thread_.setPacing(NetworkThread::Pacing::Lockstep);
  thread_.clear();
  // Whatever is running finishes before the next test starts.
  thread_.advance(0);
  initialized_ = false;
  settings_ = NetworkSettings();
  fillCredit_ = 0.5;
  // nextCallbackId_ runs on, so an id handed out before cannot remove a later callback.
  frameCallbacks_.clear();
  {
    // Cleared only after the thread has been advanced, since a network task that was still running
    // may queue work here.
    std::lock_guard lock(mainTasksMutex_);
    mainTasks_.clear();
  }
  overlay_ = nullptr;
  shownInterstitial_ = nullptr;
  stats_ = Stats();
}

}  // namespace adsdk
