/*
 * Puts an InterstitialCadence inside a minimal component, in a scene that also has a canvas, the
 * ad initializer and an interstitial wrapper, and drives it by calling TriggerAd directly. Each
 * call stands for one counted step. The tests watch three things from outside: the "Show Ad" log
 * line, the cadence's count and the network's number of load requests. A show is decided inside
 * the call itself, while the load after a close waits for a later frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AppAdsFixture.h"
#include "app/ads/InterstitialCadence.h"
#include "support/core/LogCapture.h"

namespace app_ads_test {
namespace {

// A writing screen, holding the cadence the way its controller does.
class WritingScreen : public engine::ComponentOf<WritingScreen> {
 public:
  InterstitialCadence adCadence;
  void start() override { adCadence.attach(*this); }
  void update() override { adCadence.update(); }
  void onDestroy() override { adCadence.detach(); }
  void TriggerAd() { adCadence.TriggerAd(); }
};

class InterstitialCadenceTest : public AppAdsFixture {
 protected:
  void playScreen(int threshold = 10) {
    play([threshold](engine::Scene& scene) {
      SceneAds::addInitializer(scene);
      engine::Node& root = scene.createRoot("Canvas");
      root.addComponent<engine::Canvas>();
      SceneAds::addInterstitial(root);
      root.addChild("WritingScreen").addComponent<WritingScreen>().adCadence.clickCountToTriggerAd =
          threshold;
    });
  }
  WritingScreen& screen() const {
    return *find("Canvas/WritingScreen")->getComponent<WritingScreen>();
  }
};

TEST_F(InterstitialCadenceTest, ComparesFirstSoTheShowComesOnTheStepAfterTheThreshold) {
  struct Case {
    int threshold;
    std::vector<int> showSteps;  // of 24 counted steps
  };
  // The count is compared before it is raised. With 10, steps 1 to 10 bring it to 10, step 11
  // finds the threshold reached, shows and resets to 0 without counting itself, so the next show
  // is step 22. With 0 every step finds it reached.
  const Case cases[] = {
      {10, {11, 22}},
      {1, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}},
      {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threshold);
    AdInitializer::resetForTests();
    playScreen(c.threshold);
    player->step();
    testing_support::LogCapture log;
    std::vector<int> shows;
    for (int step = 1; step <= 24; ++step) {
      // Every new line is taken for a show, so an unexpected message fails the check of its text
      // below.
      const size_t before = log.lines.size();
      screen().TriggerAd();
      if (log.lines.size() > before) {
        EXPECT_EQ(log.lines.back().message, "Show Ad");
        EXPECT_EQ(screen().adCadence.count(), 0);
        shows.push_back(step);
      }
    }
    EXPECT_EQ(shows, c.showSteps);
    player.reset();
  }
}

TEST_F(InterstitialCadenceTest, LoadsInTheFirstFrameAndInTheFrameAfterAClose) {
  playScreen();
  player->step();
  EXPECT_EQ(stats().loadRequests, 1);
  ASSERT_TRUE(waitUntilLoaded(interstitial()));
  player->stepSeconds(5);
  EXPECT_EQ(stats().loadRequests, 1) << "one load for each advert";

  // The default threshold of 10 opens the advert on the eleventh call. The three calls after it
  // are still counted while the advert is up, which gives the 3 expected after the close.
  for (int step = 0; step < 11; ++step) screen().TriggerAd();
  ASSERT_NE(interstitialView(), nullptr);
  for (int step = 0; step < 3; ++step) screen().TriggerAd();
  tapClose();
  EXPECT_EQ(stats().loadRequests, 1) << "not in the frame of the close";
  player->step();
  EXPECT_EQ(stats().loadRequests, 2);
  EXPECT_EQ(screen().adCadence.count(), 3) << "a close leaves the count alone";
}

TEST_F(InterstitialCadenceTest, AFailedLoadIsNeverRetried) {
  // The fill is set before the scene starts the ad service, because the network settings are read
  // at that point.
  setNumber("ads.network.fill", 0);
  playScreen(0);
  player->stepSeconds(2);
  for (int step = 0; step < 30; ++step) {
    screen().TriggerAd();
    player->step();
  }
  player->stepSeconds(2);
  EXPECT_EQ(stats().loadRequests, 1);
  EXPECT_EQ(interstitialView(), nullptr);
}

TEST_F(InterstitialCadenceTest, AScreenDestroyedBeforeTheCloseHearsNothing) {
  playScreen(0);
  ASSERT_TRUE(waitUntilLoaded(interstitial()));
  screen().TriggerAd();
  ASSERT_NE(interstitialView(), nullptr);
  engine::destroy(*find("Canvas/WritingScreen"));
  // The frame lets the destruction take effect before the close. A living screen would answer that
  // close with a second load request.
  player->step();
  tapClose();
  player->stepFrames(3);
  EXPECT_EQ(stats().loadRequests, 1);
}

}  // namespace
}  // namespace app_ads_test
