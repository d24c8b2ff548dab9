#pragma once

#include <memory>
#include <string>

#include "adsdk/AdEventArgs.h"
#include "adsdk/BannerView.h"
#include "engine/core/Component.h"

// One banner at the top of the screen, 320 x 50 reference units, shown once its
// advert has loaded. A scene that shows it keeps that strip free of buttons.
class MyBannerAd : public engine::ComponentOf<MyBannerAd> {
 public:
  bool autoStart = false;
  std::string androidAdUnitId;
  std::string iOSAdUnitId;

  MyBannerAd() = default;
  // The scene's fields; no banner.
  MyBannerAd(const MyBannerAd& other);

  void awake() override;
  void onDestroy() override;

  // Replaces the banner held, if any, with a new one and loads it.
  void ShowBannerAd();
  // The banner stays held, hidden; only a new ShowBannerAd() brings one back.
  void HideBannerAd();
  // Runs on the network's thread: it only logs.
  void HandleOnAdFailedToLoad(const adsdk::BannerView& sender,
                              const adsdk::AdFailedToLoadEventArgs& args);

  // The banner held, or nullptr (tests).
  const adsdk::BannerView* heldBanner() const { return bannerAd.get(); }

  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  void dropBanner();

  std::unique_ptr<adsdk::BannerView> bannerAd;
  adsdk::Subscription failedListener;
};
