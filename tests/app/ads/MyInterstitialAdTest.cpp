#include <gtest/gtest.h>

#include <string>

#include "AppAdsFixture.h"
#include "engine/core/Log.h"

namespace app_ads_test {
namespace {

struct Subscriber : engine::ComponentOf<Subscriber> {};

class MyInterstitialAdTest : public AppAdsFixture {
 protected:
  void SetUp() override {
    AppAdsFixture::SetUp();
    playAds({});
  }
  const adsdk::InterstitialAd& held() const { return *interstitial().heldAd(); }
  bool showing() const { return interstitial().heldAd() && held().isShowing(); }
  // Re-reads the network settings, as a scene's initializer would.
  static void restartService() { adsdk::MobileAds::initialize(nullptr); }
};

TEST_F(MyInterstitialAdTest, ALoadDropsTheAdvertHeldEvenALoadedOne) {
  interstitial().LoadInterstitialAd();
  ASSERT_TRUE(waitUntilLoaded(interstitial()));
  interstitial().LoadInterstitialAd();
  EXPECT_FALSE(held().isLoaded());
  EXPECT_EQ(stats().liveInterstitials, 1);

  // Two in a row: only the second's answer ever arrives.
  setNumber("ads.network.fill", 0);
  restartService();
  LogFile log;
  interstitial().LoadInterstitialAd();
  interstitial().LoadInterstitialAd();
  EXPECT_EQ(stats().liveInterstitials, 1);
  player->stepSeconds(2);
  EXPECT_EQ(log.count("HandleFailedToReceiveAd"), 1);
}

TEST_F(MyInterstitialAdTest, AShowWhileLoadingShowsInTheFirstFrameTheAdvertReportsLoaded) {
  interstitial().LoadInterstitialAd();
  interstitial().ShowInterstitialAd();
  int frames = 0;
  while (!held().isLoaded() && frames < 600) {
    EXPECT_FALSE(showing());
    player->step();
    ++frames;
  }
  ASSERT_TRUE(held().isLoaded());
  EXPECT_TRUE(showing()) << "shown in frame " << frames << ", the frame it loaded";
  EXPECT_NE(interstitialView(), nullptr);
}

TEST_F(MyInterstitialAdTest, AShowWithNoAdvertHeldEndsAtOnce) {
  interstitial().ShowInterstitialAd();
  player->step();
  interstitial().LoadInterstitialAd();
  ASSERT_TRUE(waitUntilLoaded(interstitial()));
  player->stepFrames(5);
  EXPECT_FALSE(showing()) << "no show was left waiting";
  EXPECT_EQ(stats().interstitialsShown, 0);
}

TEST_F(MyInterstitialAdTest, TwoWaitingShowsEachEndOnceTheyHaveCalledShow) {
  interstitial().LoadInterstitialAd();
  interstitial().ShowInterstitialAd();
  interstitial().ShowInterstitialAd();
  ASSERT_TRUE(waitUntilLoaded(interstitial()));
  EXPECT_TRUE(showing());
  EXPECT_EQ(stats().interstitialsShown, 1);
  tapClose();
  interstitial().LoadInterstitialAd();
  ASSERT_TRUE(waitUntilLoaded(interstitial()));
  player->stepFrames(5);
  EXPECT_FALSE(showing()) << "neither show waited on";
  EXPECT_EQ(stats().interstitialsShown, 1);
}

TEST_F(MyInterstitialAdTest, ClosingTellsEverySubscriberBeforeTheLogLine) {
  Subscriber one, two;
  auto first =
      interstitial().onAdClosed.addListener(one, [] { engine::Log::info("one heard it"); });
  auto second =
      interstitial().onAdClosed.addListener(two, [] { engine::Log::info("two heard it"); });
  auto opened =
      interstitial().onAdOpen.addListener(one, [] { engine::Log::info("one saw it open"); });
  LogFile log;
  interstitial().LoadInterstitialAd();
  interstitial().ShowInterstitialAd();
  ASSERT_TRUE(waitUntilLoaded(interstitial()));
  player->step();
  tapClose();
  const int openedAt = log.indexOf("one saw it open");
  const int oneAt = log.indexOf("one heard it");
  const int twoAt = log.indexOf("two heard it");
  const int lineAt = log.indexOf("HandleAdClosed event received");
  ASSERT_GE(openedAt, 0);
  EXPECT_LT(openedAt, log.indexOf("HandleAdOpened event received"));
  ASSERT_GE(oneAt, 0);
  EXPECT_LT(oneAt, twoAt);
  EXPECT_LT(twoAt, lineAt);
}

TEST_F(MyInterstitialAdTest, ItsEventsWriteThreeLines) {
  setNumber("ads.network.fill", 0);
  engine::Settings::global().set("ads.network.failMessage", "Tidak ada iklan");
  restartService();
  LogFile log;
  interstitial().LoadInterstitialAd();
  player->stepSeconds(1.1);
  engine::Settings::global().reset();
  restartService();
  interstitial().LoadInterstitialAd();
  interstitial().ShowInterstitialAd();
  ASSERT_TRUE(waitUntilLoaded(interstitial()));
  player->step();
  tapClose();
  const std::vector<std::string> expected = {
      "info: HandleFailedToReceiveAd event received with message: Tidak ada iklan",
      "info: HandleAdOpened event received",
      "info: HandleAdClosed event received",
  };
  EXPECT_EQ(log.lines(), expected);
}

TEST_F(MyInterstitialAdTest, AFailedLoadIsOnlyLoggedAndAShowWaitsForALaterLoad) {
  setNumber("ads.network.fill", 0);
  restartService();
  interstitial().LoadInterstitialAd();
  player->stepSeconds(1.1);
  interstitial().ShowInterstitialAd();
  player->stepSeconds(3);
  EXPECT_EQ(stats().loadRequests, 1) << "no retry";
  EXPECT_FALSE(showing());

  engine::Settings::global().reset();
  restartService();
  interstitial().LoadInterstitialAd();
  ASSERT_TRUE(waitUntilLoaded(interstitial()));
  EXPECT_TRUE(showing()) << "the show still waiting takes the new advert";
}

TEST_F(MyInterstitialAdTest, DestroyingTheWrapperEndsItsWaitingShowAndItsAdvert) {
  // While its show waits and the answer is on its way.
  interstitial().LoadInterstitialAd();
  interstitial().ShowInterstitialAd();
  player->stepSeconds(0.5);
  engine::destroy(*find("Canvas/MyInterstitialAd"));
  player->stepSeconds(1);
  EXPECT_EQ(stats().liveInterstitials, 0);
  EXPECT_EQ(interstitialView(), nullptr);

  // While its advert is on screen.
  player.reset();
  playAds({});
  interstitial().LoadInterstitialAd();
  interstitial().ShowInterstitialAd();
  ASSERT_TRUE(waitUntilLoaded(interstitial()));
  ASSERT_NE(interstitialView(), nullptr);
  engine::destroyImmediate(*find("Canvas/MyInterstitialAd"));
  EXPECT_EQ(interstitialView(), nullptr);
  player->stepSeconds(1);
  EXPECT_EQ(stats().liveInterstitials, 0);
}

}  // namespace
}  // namespace app_ads_test
