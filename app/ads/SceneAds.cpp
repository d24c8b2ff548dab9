/*
 * Creates the nodes that carry the advert components and copies the unit ids from the global
 * settings, which must hold them before a wrapper is added.
 */
#include "app/ads/SceneAds.h"

#include "app/ads/AdInitializer.h"
#include "app/ads/MyBannerAd.h"
#include "app/ads/MyInterstitialAd.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"

namespace {
std::string setting(const char* key) { return engine::Settings::global().getString(key); }
}  // namespace

AdInitializer& SceneAds::addInitializer(engine::Scene& scene) {
  return scene.createRoot("AdInitializer").addComponent<AdInitializer>();
}

MyInterstitialAd& SceneAds::addInterstitial(engine::Node& root) {
  auto& ad = root.addChild("MyInterstitialAd").addComponent<MyInterstitialAd>();
  ad.androidAdUnitId = setting("ads.interstitial.android");
  ad.iOSAdUnitId = setting("ads.interstitial.ios");
  return ad;
}

MyBannerAd& SceneAds::addBanner(engine::Node& root) {
  // autoStart keeps its default of false, so waking shows no banner unless the builder sets it.
  auto& ad = root.addChild("MyBannerAd").addComponent<MyBannerAd>();
  ad.androidAdUnitId = setting("ads.banner.android");
  ad.iOSAdUnitId = setting("ads.banner.ios");
  return ad;
}
