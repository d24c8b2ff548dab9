/*
 * Counts steps towards a show and turns a closing into a load on a later update(); until attach()
 * has found a wrapper, nothing is loaded or shown.
 */
#include "app/ads/InterstitialCadence.h"

#include "app/ads/MyInterstitialAd.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

InterstitialCadence::InterstitialCadence(const InterstitialCadence& other)
    : clickCountToTriggerAd(other.clickCountToTriggerAd) {}

void InterstitialCadence::attach(const engine::Component& owner) {
  myInterstitialAd = engine::findObjectOfType<MyInterstitialAd>();
  if (myInterstitialAd)
    adClosedListener = myInterstitialAd->onAdClosed.addListener(owner, [this] { OnAdClosed(); });
}

void InterstitialCadence::update() {
  // The wrapper is tested first, so a request stays set while there is none.
  if (myInterstitialAd && needToLoadAd.exchange(false)) myInterstitialAd->LoadInterstitialAd();
}

void InterstitialCadence::detach() { adClosedListener.reset(); }

void InterstitialCadence::TriggerAd() {
  // With a threshold of 2, steps 1 and 2 only count, step 3 shows and resets to 0, and step 6 is
  // next.
  if (clickCount >= clickCountToTriggerAd) {
    clickCount = 0;
    if (myInterstitialAd) myInterstitialAd->ShowInterstitialAd();
    engine::Log::info("Show Ad");
  } else {
    ++clickCount;
  }
}

void InterstitialCadence::OnAdClosed() { needToLoadAd = true; }
