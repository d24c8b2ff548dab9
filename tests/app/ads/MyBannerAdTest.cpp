/*
 * Exercises the banner wrapper through its show, hide and destroy calls, and compares three views
 * of the result: the banner the wrapper holds, the network's counters and the strips on the
 * overlay. A show only asks for a banner, and the strip appears once the load has been answered,
 * hence the waits of 1.1 seconds.
 */
#include <gtest/gtest.h>

#include <string>

#include "AppAdsFixture.h"

namespace app_ads_test {
namespace {

class MyBannerAdTest : public AppAdsFixture {
 protected:
  // Destroyed strips may still be listed among the children, so only living ones are counted. No
  // overlay counts as no strip.
  int stripsOnScreen() const {
    engine::Node* overlay = find("AdOverlay");
    int strips = 0;
    if (overlay)
      for (const auto& child : overlay->children())
        strips += child->alive() && child->name() == "TestBanner" ? 1 : 0;
    return strips;
  }
};

TEST_F(MyBannerAdTest, HideBeforeAnyShowAndDestroyingWithNoBannerDoNothing) {
  playAds({.initializer = true, .interstitial = false, .banner = true});
  banner().HideBannerAd();
  engine::destroyImmediate(*find("Canvas/MyBannerAd"));
  player->stepSeconds(1);
  EXPECT_EQ(stats().loadRequests, 0);
  EXPECT_EQ(stats().liveBanners, 0);
}

TEST_F(MyBannerAdTest, TwoShowsLeaveOneBannerTheSecond) {
  engine::Settings::global().set("ads.banner.android", "first-banner");
  runAs("android", false);
  playAds({.initializer = true, .interstitial = false, .banner = true});
  banner().ShowBannerAd();
  EXPECT_EQ(banner().heldBanner()->adUnitId(), "first-banner");
  // Turning this on and configuring the application again changes the unit id of the next show, so
  // the id tells the second banner from the first.
  engine::Settings::global().set("app.developmentBuild", true);
  AppStartup::configureApplication();
  banner().ShowBannerAd();
  ASSERT_NE(banner().heldBanner(), nullptr);
  EXPECT_EQ(stats().liveBanners, 1);
  EXPECT_EQ(banner().heldBanner()->adUnitId(), "ca-app-pub-3940256099942544/6300978111");
  player->stepSeconds(1.1);
  EXPECT_EQ(stripsOnScreen(), 1);
}

TEST_F(MyBannerAdTest, HideKeepsTheBannerHeldAndOnlyANewShowBringsOneBack) {
  playAds({.initializer = true, .interstitial = false, .banner = true, .autoStart = true});
  EXPECT_EQ(stats().loadRequests, 1) << "autoStart shows it at creation";
  player->stepSeconds(1.1);
  EXPECT_EQ(stripsOnScreen(), 1);
  banner().HideBannerAd();
  EXPECT_EQ(stripsOnScreen(), 0);
  EXPECT_NE(banner().heldBanner(), nullptr);
  // The wait shows that a hidden banner does not come back by itself, although the wrapper still
  // holds it.
  player->stepSeconds(1);
  EXPECT_EQ(stripsOnScreen(), 0);
  banner().ShowBannerAd();
  EXPECT_EQ(stripsOnScreen(), 0) << "a new banner shows once it has loaded";
  player->stepSeconds(1.1);
  EXPECT_EQ(stripsOnScreen(), 1);
}

TEST_F(MyBannerAdTest, AFailedLoadWritesOneLineAndIsNotRetried) {
  setNumber("ads.network.fill", 0);
  LogFile log;
  playAds({.initializer = true, .interstitial = false, .banner = true});
  banner().ShowBannerAd();
  player->stepSeconds(5);
  // Comparing the whole log, not searching it, also proves that nothing else was written during
  // the five seconds.
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{
                "info: HandleFailedToReceiveAd event received with message: No fill."});
  EXPECT_EQ(stats().loadRequests, 1);
  EXPECT_EQ(stripsOnScreen(), 0);
}

}  // namespace
}  // namespace app_ads_test
