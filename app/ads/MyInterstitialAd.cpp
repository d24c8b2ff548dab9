#include "app/ads/MyInterstitialAd.h"

#include "adsdk/AdRequest.h"
#include "app/ads/AdInitializer.h"
#include "app/ads/AdUnitIds.h"
#include "app/ads/TestAdUnitIds.h"
#include "engine/core/Log.h"

MyInterstitialAd::MyInterstitialAd(const MyInterstitialAd& other)
    : engine::ComponentOf<MyInterstitialAd>(other),
      autoStart(other.autoStart),
      androidAdUnitId(other.androidAdUnitId),
      iOSAdUnitId(other.iOSAdUnitId) {}

void MyInterstitialAd::awake() {
  if (autoStart) LoadInterstitialAd();
}

void MyInterstitialAd::onDestroy() { dropAd(); }

void MyInterstitialAd::dropAd() {
  // Destroying the advert waits for an event being delivered, so no handler
  // of this wrapper runs once it is gone.
  if (interstitialAd) interstitialAd->destroy();
  interstitialAd.reset();
  for (auto& listener : adListeners) listener.reset();
}

void MyInterstitialAd::LoadInterstitialAd() {
  if (!AdInitializer::IsInited()) return;
  dropAd();
  const std::string adUnitId =
      AdUnitIds::choose(androidAdUnitId, iOSAdUnitId, TestAdUnitIds::interstitialAdAndroid);
  interstitialAd = std::make_unique<adsdk::InterstitialAd>(adUnitId);
  interstitialAd->loadAd(adsdk::AdRequest::Builder().build());
  adListeners[0] = interstitialAd->onAdFailedToLoad.addListener(
      *this,
      [this](const auto& sender, const auto& args) { HandleOnAdFailedToLoad(sender, args); });
  adListeners[1] = interstitialAd->onAdOpening.addListener(
      *this, [this](const auto& sender, const auto& args) { HandleOnAdOpened(sender, args); });
  adListeners[2] = interstitialAd->onAdClosed.addListener(
      *this, [this](const auto& sender, const auto& args) { HandleOnAdClosed(sender, args); });
}

void MyInterstitialAd::ShowInterstitialAd() {
  if (!AdInitializer::IsInited() || !interstitialAd) return;
  // Now or not at all: one that opened when a slow load ended would come long
  // after the step that earned it, over a child who has moved on. One still
  // loading stays held for the next show that is due.
  if (!interstitialAd->isLoaded()) {
    engine::Log::info(
        "The interstitial advert has not loaded yet, so it is not shown at this step");
    return;
  }
  interstitialAd->show();
}

// The handlers run on the network's thread: they touch only the log and the
// thread-safe notifications.
void MyInterstitialAd::HandleOnAdFailedToLoad(const adsdk::InterstitialAd&,
                                              const adsdk::AdFailedToLoadEventArgs& args) {
  engine::Log::info("HandleFailedToReceiveAd event received with message: " + args.message);
}

void MyInterstitialAd::HandleOnAdOpened(const adsdk::InterstitialAd&, const adsdk::AdEventArgs&) {
  onAdOpen.invoke();
  engine::Log::info("HandleAdOpened event received");
}

void MyInterstitialAd::HandleOnAdClosed(const adsdk::InterstitialAd&, const adsdk::AdEventArgs&) {
  onAdClosed.invoke();
  engine::Log::info("HandleAdClosed event received");
}

void MyInterstitialAd::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("autoStart", autoStart);
  visitor.field("androidAdUnitId", androidAdUnitId);
  visitor.field("iOSAdUnitId", iOSAdUnitId);
}
