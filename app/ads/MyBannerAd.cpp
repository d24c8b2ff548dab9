/*
 * Holds at most one banner: ShowBannerAd() drops the old one, then creates and loads its
 * successor, and onDestroy() drops the last. The banner and its failure listener are replaced
 * together.
 */
#include "app/ads/MyBannerAd.h"

#include "adsdk/AdRequest.h"
#include "app/ads/AdInitializer.h"
#include "app/ads/AdUnitIds.h"
#include "app/ads/TestAdUnitIds.h"
#include "engine/core/Log.h"

MyBannerAd::MyBannerAd(const MyBannerAd& other)
    : engine::ComponentOf<MyBannerAd>(other),
      autoStart(other.autoStart),
      androidAdUnitId(other.androidAdUnitId),
      iOSAdUnitId(other.iOSAdUnitId) {}

void MyBannerAd::awake() {
  if (autoStart) ShowBannerAd();
}

void MyBannerAd::onDestroy() { dropBanner(); }

void MyBannerAd::dropBanner() {
  if (bannerAd) bannerAd->destroy();
  bannerAd.reset();
  // The subscription can go last, as its reset() copes with an event that no longer exists.
  failedListener.reset();
}

void MyBannerAd::ShowBannerAd() {
  // A call before the ad service has been started is dropped, not queued, so with autoStart the
  // AdInitializer has to wake first.
  if (!AdInitializer::IsInited()) return;
  const std::string adUnitId =
      AdUnitIds::choose(androidAdUnitId, iOSAdUnitId, TestAdUnitIds::bannerAdAndroid);
  dropBanner();
  bannerAd = std::make_unique<adsdk::BannerView>(adUnitId, adsdk::AdSize::banner(),
                                                 adsdk::AdPosition::Top);
  bannerAd->loadAd(adsdk::AdRequest::Builder().build());
  failedListener = bannerAd->onAdFailedToLoad.addListener(
      *this,
      [this](const auto& sender, const auto& args) { HandleOnAdFailedToLoad(sender, args); });
}

void MyBannerAd::HideBannerAd() {
  if (bannerAd) bannerAd->hide();
}

void MyBannerAd::HandleOnAdFailedToLoad(const adsdk::BannerView&,
                                        const adsdk::AdFailedToLoadEventArgs& args) {
  engine::Log::info("HandleFailedToReceiveAd event received with message: " + args.message);
}

// These are the same three fields that the copy constructor takes; a new scene field belongs in
// both.
void MyBannerAd::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("autoStart", autoStart);
  visitor.field("androidAdUnitId", androidAdUnitId);
  visitor.field("iOSAdUnitId", iOSAdUnitId);
}
