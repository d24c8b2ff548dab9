/*
 * Checks how the service's start governs the two advert wrappers: they stay idle before it, may
 * load right after it, and ask for an ad unit chosen by platform and build. Each test builds a
 * screen with playAds, drives the wrappers and reads the network's counters and last requested
 * unit.
 */
#include <gtest/gtest.h>

#include <string>

#include "AppAdsFixture.h"
#include "app/ads/TestAdUnitIds.h"

namespace app_ads_test {
namespace {

class AdInitializerTest : public AppAdsFixture {};

TEST_F(AdInitializerTest, BeforeTheServiceStartsNothingLoadsShowsOrLogs) {
  // Opened before the screen is built, so that lines logged while the parts are created are caught
  // too.
  LogFile log;
  // With autoStart on, both wrappers ask by themselves as well as through the calls below, and
  // both ways must do nothing.
  playAds({.initializer = false, .interstitial = true, .banner = true, .autoStart = true});
  player->stepSeconds(1);
  interstitial().LoadInterstitialAd();
  interstitial().ShowInterstitialAd();
  banner().ShowBannerAd();
  banner().HideBannerAd();
  player->stepSeconds(2);
  EXPECT_FALSE(AdInitializer::IsInited());
  EXPECT_EQ(stats().loadRequests, 0);
  EXPECT_EQ(interstitial().heldAd(), nullptr);
  EXPECT_EQ(banner().heldBanner(), nullptr);
  EXPECT_EQ(find("AdOverlay"), nullptr);
  // front() is evaluated only when the check fails, so it is never called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();

  // Starting it later does not bring back the shows that were asked for.
  find("Canvas")->addChild("AdInitializer").addComponent<AdInitializer>();
  EXPECT_TRUE(AdInitializer::IsInited());
  player->stepSeconds(2);
  // Still no request two seconds after the start: earlier calls are dropped, not queued.
  EXPECT_EQ(stats().loadRequests, 0);
  EXPECT_EQ(find("AdOverlay"), nullptr);
}

TEST_F(AdInitializerTest, StartsTheServiceAsItsSceneWakesBeforeTheWrappersAsk) {
  // playAds adds the initializer ahead of the wrapper, and that order matters: a wrapper that asks
  // first would find the service not started.
  playAds({.initializer = true, .interstitial = true, .banner = false, .autoStart = true});
  // Before the first frame: the wrapper's own load at creation already went out.
  EXPECT_TRUE(AdInitializer::IsInited());
  EXPECT_TRUE(adsdk::MobileAds::isInitialized());
  EXPECT_EQ(stats().loadRequests, 1);
  // Every initializer asks again; the service takes it.
  find("Canvas")->addChild("AdInitializer").addComponent<AdInitializer>();
  player->stepSeconds(1.1);
  // The second initializer must not discard the load under way, which finishes within the 1.1
  // seconds.
  EXPECT_TRUE(interstitial().heldAd()->isLoaded());
}

TEST_F(AdInitializerTest, TheUnitRequestedFollowsThePlatformAndTheBuild) {
  struct Case {
    const char* platform;  // nullptr: this machine as it is
    bool developmentBuild;
    std::string interstitial, banner;
  };
  const Case cases[] = {
      {"android", false, "app-interstitial-android", "app-banner-android"},
      {"android", true, TestAdUnitIds::interstitialAdAndroid, TestAdUnitIds::bannerAdAndroid},
      {"iphone", false, "app-interstitial-ios", "app-banner-ios"},
      {"iphone", true, "app-interstitial-ios", "app-banner-ios"},
      {"linux", false, "unexpected_platform", "unexpected_platform"},
      {"windows", true, "unexpected_platform", "unexpected_platform"},
      {"osx", false, "unexpected_platform", "unexpected_platform"},
      {nullptr, false, "unexpected_platform", "unexpected_platform"},
  };
  // The table uses these same constants, so their text is pinned here; otherwise a changed
  // constant would still match itself.
  EXPECT_EQ(TestAdUnitIds::interstitialAdAndroid, "ca-app-pub-3940256099942544/1033173712");
  EXPECT_EQ(TestAdUnitIds::bannerAdAndroid, "ca-app-pub-3940256099942544/6300978111");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.platform ? c.platform : "this machine") +
                 (c.developmentBuild ? ", development build" : ""));
    engine::Settings& settings = engine::Settings::global();
    // Clears the platform and build set by the case before, which the case without a platform
    // would otherwise inherit.
    settings.reset();
    settings.set("ads.interstitial.android", "app-interstitial-android");
    settings.set("ads.interstitial.ios", "app-interstitial-ios");
    settings.set("ads.banner.android", "app-banner-android");
    settings.set("ads.banner.ios", "app-banner-ios");
    if (c.platform) runAs(c.platform, c.developmentBuild);
    else AppStartup::configureApplication();
    // autoStart stays off, so the requests come from the calls below. Only the latest unit is
    // kept, so each check must follow its own call.
    playAds({.initializer = true, .interstitial = true, .banner = true});
    interstitial().LoadInterstitialAd();
    EXPECT_EQ(stats().lastAdUnitId, c.interstitial);
    banner().ShowBannerAd();
    EXPECT_EQ(stats().lastAdUnitId, c.banner);
    // Ends this screen before the next case resets the settings.
    player.reset();
  }
}

}  // namespace
}  // namespace app_ads_test
