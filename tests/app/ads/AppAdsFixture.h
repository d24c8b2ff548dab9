#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "adsdk/AdsFixture.h"
#include "app/ads/AdInitializer.h"
#include "app/ads/MyBannerAd.h"
#include "app/ads/MyInterstitialAd.h"
#include "app/ads/SceneAds.h"
#include "app/shell/AppStartup.h"

namespace app_ads_test {

using ads_test::LogFile;

// The ad tests of the app: the service not started, a fresh network, default
// settings and application info around each test.
class AppAdsFixture : public ads_test::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    AdInitializer::resetForTests();
  }
  void TearDown() override {
    AdsFixture::TearDown();
    AdInitializer::resetForTests();
  }

  struct Parts {
    bool initializer = true;
    bool interstitial = true;
    bool banner = false;
    bool autoStart = false;
  };
  // A screen with the ad parts a scene builder adds.
  void playAds(Parts parts) {
    play([parts](engine::Scene& scene) {
      if (parts.initializer) SceneAds::addInitializer(scene);
      engine::Node& root = scene.createRoot("Canvas");
      root.addComponent<engine::Canvas>();
      if (parts.interstitial) SceneAds::addInterstitial(root).autoStart = parts.autoStart;
      if (parts.banner) SceneAds::addBanner(root).autoStart = parts.autoStart;
    });
  }
  MyInterstitialAd& interstitial() const {
    return *find("Canvas/MyInterstitialAd")->getComponent<MyInterstitialAd>();
  }
  MyBannerAd& banner() const { return *find("Canvas/MyBannerAd")->getComponent<MyBannerAd>(); }
  // Steps until the wrapper's advert has loaded; false if it never does.
  bool waitUntilLoaded(MyInterstitialAd& ad, int limit = 600) {
    stepUntil([&] { return ad.heldAd() && ad.heldAd()->isLoaded(); }, limit);
    return ad.heldAd() && ad.heldAd()->isLoaded();
  }
  static void runAs(const char* platform, bool developmentBuild) {
    engine::Settings::global().set("app.platform", platform);
    engine::Settings::global().set("app.developmentBuild", developmentBuild);
    AppStartup::configureApplication();
  }
};

}  // namespace app_ads_test
