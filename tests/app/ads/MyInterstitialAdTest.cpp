/*
 * Follows the interstitial wrapper through load, show, close, failure and destruction. Each test
 * starts with a playing scene and calls the wrapper directly, so no cadence decides when something
 * happens. Results are read from the advert held, the overlay's view, the network's counters and
 * the log. The network settings are read when the service starts, so a test that changes them in a
 * running scene must call restartService before the next load.
 */
#include <gtest/gtest.h>

#include <string>

#include "AppAdsFixture.h"
#include "engine/core/Log.h"
#include "support/core/LogCapture.h"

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
  // held() needs an advert to be there, so this looks for one first and answers false when there
  // is none.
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
  // Without the restart the service would keep the earlier fill and the loads below would not
  // fail.
  restartService();
  LogFile log;
  interstitial().LoadInterstitialAd();
  interstitial().LoadInterstitialAd();
  EXPECT_EQ(stats().liveInterstitials, 1);
  player->stepSeconds(2);
  // With no fill both requests would fail, so an answer reaching the dropped advert would write a
  // second line.
  EXPECT_EQ(log.count("HandleFailedToReceiveAd"), 1);
}

// A show opens the advert in the step that asks for it or not at all; an
// advert that was not ready waits, held, for a later show.
TEST_F(MyInterstitialAdTest, AShowOpensTheAdvertAtOnceOrNotAtAll) {
  struct Case {
    const char* what;
    double fill;
    double loadSeconds;
    bool load;
    const char* line;  // logged by the show, when not shown
  };
  // After the two seconds stepped below, the 200 second load is still pending and the failed one
  // has been answered. Both must give the same line, while a show with nothing held has no line to
  // look for.
  const Case cases[] = {
      {"nothing held", 1, 1, false, nullptr},
      {"a slow load", 1, 200, true, "has not loaded yet"},
      {"a failed load", 0, 1, true, "has not loaded yet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The player goes first, so the adverts of the previous case have ended before the network is
    // reset under them.
    player.reset();
    adsdk::AdNetwork::instance().reset();
    setNumber("ads.network.fill", c.fill);
    setNumber("ads.network.loadSeconds", c.loadSeconds);
    playAds({});
    if (c.load) interstitial().LoadInterstitialAd();
    player->stepSeconds(2);
    testing_support::LogCapture log;
    interstitial().ShowInterstitialAd();
    EXPECT_EQ(interstitialView(), nullptr);
    if (c.line) {
      EXPECT_TRUE(log.contains(c.line));
    }
    // Nothing waits: the advert that loads later is not shown by that show.
    engine::Settings::global().reset();
    restartService();
    // An advert that failed or is still loading is replaced here by a fresh request, made under
    // the default settings.
    if (!interstitial().heldAd() || !interstitial().heldAd()->isLoaded())
      interstitial().LoadInterstitialAd();
    ASSERT_TRUE(waitUntilLoaded(interstitial(), 20000));
    player->stepFrames(5);
    EXPECT_FALSE(showing());
    EXPECT_EQ(stats().interstitialsShown, 0);

    // The next show, with the advert loaded, opens it before the call returns.
    interstitial().ShowInterstitialAd();
    EXPECT_TRUE(showing());
    EXPECT_NE(interstitialView(), nullptr);
    tapClose();
  }
}

TEST_F(MyInterstitialAdTest, ClosingTellsEverySubscriberBeforeTheLogLine) {
  // The subscribers are declared before the listener handles and so are destroyed after them.
  Subscriber one, two;
  auto first =
      interstitial().onAdClosed.addListener(one, [] { engine::Log::info("one heard it"); });
  auto second =
      interstitial().onAdClosed.addListener(two, [] { engine::Log::info("two heard it"); });
  auto opened =
      interstitial().onAdOpen.addListener(one, [] { engine::Log::info("one saw it open"); });
  LogFile log;
  interstitial().LoadInterstitialAd();
  ASSERT_TRUE(waitUntilLoaded(interstitial()));
  interstitial().ShowInterstitialAd();
  player->step();
  tapClose();
  const int openedAt = log.indexOf("one saw it open");
  const int oneAt = log.indexOf("one heard it");
  const int twoAt = log.indexOf("two heard it");
  const int lineAt = log.indexOf("HandleAdClosed event received");
  // A missing line has a negative index, which would pass the less-than check that follows. With
  // openedAt and oneAt known to be at least 0, the chain of comparisons also proves that the later
  // lines exist.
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
  // Back to the defaults, so that the second load succeeds. The full comparison at the end shows
  // that a successful load writes no line of its own.
  engine::Settings::global().reset();
  restartService();
  interstitial().LoadInterstitialAd();
  ASSERT_TRUE(waitUntilLoaded(interstitial()));
  interstitial().ShowInterstitialAd();
  player->step();
  tapClose();
  const std::vector<std::string> expected = {
      "info: HandleFailedToReceiveAd event received with message: Tidak ada iklan",
      "info: HandleAdOpened event received",
      "info: HandleAdClosed event received",
  };
  EXPECT_EQ(log.lines(), expected);
}

TEST_F(MyInterstitialAdTest, AFailedLoadIsOnlyLoggedAndNeverRetried) {
  setNumber("ads.network.fill", 0);
  restartService();
  LogFile log;
  interstitial().LoadInterstitialAd();
  player->stepSeconds(1.1);
  // Asking to show a failed advert must not start a load either, which the single request below
  // confirms.
  interstitial().ShowInterstitialAd();
  player->stepSeconds(3);
  EXPECT_EQ(stats().loadRequests, 1) << "no retry";
  EXPECT_FALSE(showing());
  EXPECT_EQ(log.count("HandleFailedToReceiveAd event received with message: No fill."), 1);
}

TEST_F(MyInterstitialAdTest, DestroyingTheWrapperEndsItsAdvert) {
  // While the answer is on its way.
  interstitial().LoadInterstitialAd();
  // Half a second is less than the load takes, so the wrapper is destroyed with its request
  // unanswered. The further second passes the time at which the answer would have come.
  player->stepSeconds(0.5);
  engine::destroy(*find("Canvas/MyInterstitialAd"));
  player->stepSeconds(1);
  EXPECT_EQ(stats().liveInterstitials, 0);
  EXPECT_EQ(interstitialView(), nullptr);

  // While its advert is on screen.
  player.reset();
  playAds({});
  interstitial().LoadInterstitialAd();
  ASSERT_TRUE(waitUntilLoaded(interstitial()));
  interstitial().ShowInterstitialAd();
  ASSERT_NE(interstitialView(), nullptr);
  // An immediate destroy must take the advert off the screen within the call, so the view is
  // checked without a frame in between.
  engine::destroyImmediate(*find("Canvas/MyInterstitialAd"));
  EXPECT_EQ(interstitialView(), nullptr);
  player->stepSeconds(1);
  EXPECT_EQ(stats().liveInterstitials, 0);
}

}  // namespace
}  // namespace app_ads_test
