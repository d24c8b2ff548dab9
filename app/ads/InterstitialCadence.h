#pragma once

#include "adsdk/Subscription.h"
#include "app/ads/AtomicField.h"
#include "engine/core/Ref.h"

namespace engine {
class Component;
}
class MyInterstitialAd;

// The advert cadence of the writing screens, which compare first and count
// after: with the threshold N the show comes on counted step N + 1, then on
// every N + 1 steps. A controller holds one and forwards to it:
//
//   InterstitialCadence adCadence;            // scene sets adCadence.clickCountToTriggerAd
//   void start() override { adCadence.attach(*this); ... }
//   void update() override { adCadence.update(); ... }
//   void onDestroy() override { adCadence.detach(); }
//   void TriggerAd() { adCadence.TriggerAd(); }
//   void OnAdClosed() { adCadence.OnAdClosed(); }
//
// The closing of an advert arrives on the ad network's thread and only sets
// the load flag; the next update() loads the next advert on the main thread.
class InterstitialCadence {
 public:
  int clickCountToTriggerAd = 10;

  InterstitialCadence() = default;
  // The threshold only: a copy starts its own cycle.
  InterstitialCadence(const InterstitialCadence& other);
  InterstitialCadence& operator=(const InterstitialCadence&) = delete;

  // Finds the scene's MyInterstitialAd and hears its closing, for OWNER.
  void attach(const engine::Component& owner);
  // Each frame: the load that the first frame, or a closing, asked for.
  void update();
  void detach();

  // One counted step; shows the advert when it is due.
  void TriggerAd();
  void OnAdClosed();

  int count() const { return clickCount; }

 private:
  engine::Ref<MyInterstitialAd> myInterstitialAd;
  int clickCount = 0;
  AtomicField<bool> needToLoadAd{true};
  adsdk::Subscription adClosedListener;
};
