#pragma once

#include <array>
#include <memory>
#include <string>

#include "adsdk/AdEvent.h"
#include "adsdk/AdEventArgs.h"
#include "adsdk/InterstitialAd.h"
#include "engine/core/Component.h"

// The scene's full-screen advert: loads one on request, shows it on request
// if it has loaded by then, and passes its opening and closing on. The lesson
// screens decide when (see RozivorAdevudo and InterstitialCadence); the
// wrapper has no cadence.
//
// The advert's events, and so onAdOpen and onAdClosed, arrive on the ad
// network's thread: a subscriber only sets an atomic flag that its update()
// acts on, and keeps the Subscription it gets, resetting it in onDestroy.
class MyInterstitialAd : public engine::ComponentOf<MyInterstitialAd> {
 public:
  bool autoStart = false;
  std::string androidAdUnitId;
  std::string iOSAdUnitId;
  adsdk::AdEvent<> onAdOpen;
  adsdk::AdEvent<> onAdClosed;
  // Declared for subscribers, but nothing raises it: a failed load is only logged.
  adsdk::AdEvent<> onAdFailed;

  MyInterstitialAd() = default;
  // The scene's fields; no advert and no listener.
  MyInterstitialAd(const MyInterstitialAd& other);

  void awake() override;
  void onDestroy() override;

  // Drops the advert held, even a loaded one, and asks for a new one.
  void LoadInterstitialAd();
  // Shows the advert held if it has loaded, at once; otherwise shows nothing
  // (a line says so), and the advert waits, held, for the next show.
  void ShowInterstitialAd();

  void HandleOnAdFailedToLoad(const adsdk::InterstitialAd& sender,
                              const adsdk::AdFailedToLoadEventArgs& args);
  void HandleOnAdOpened(const adsdk::InterstitialAd& sender, const adsdk::AdEventArgs& args);
  void HandleOnAdClosed(const adsdk::InterstitialAd& sender, const adsdk::AdEventArgs& args);

  // The advert held, or nullptr (tests).
  const adsdk::InterstitialAd* heldAd() const { return interstitialAd.get(); }

  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  void dropAd();

  std::unique_ptr<adsdk::InterstitialAd> interstitialAd;
  std::array<adsdk::Subscription, 3> adListeners;
};
