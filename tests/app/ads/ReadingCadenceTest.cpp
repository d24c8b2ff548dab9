/*
 * Plays the reading lesson with the ad service running and checks which taps count as steps, on
 * which step the advert shows and when the next one is requested. Steps are real taps on the
 * lesson's buttons, and the count is read back from the lines the lesson logs. A close may arrive
 * on the network's thread, so it only sets a flag, and the lesson acts on that in its next frame.
 * Tests that change network settings do so before the lesson is loaded, because the service reads
 * them as it starts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "adsdk/AdNetwork.h"
#include "adsdk/AdsFixture.h"
#include "app/ads/AdInitializer.h"
#include "app/ads/BannerCoverage.h"
#include "app/ads/MyInterstitialAd.h"
#include "app/ads/SceneAds.h"
#include "app/reading/ReadingLessonFixture.h"
#include "app/scenes/AppScenes.h"
#include "engine/core/Settings.h"
#include "support/core/LogCapture.h"

namespace app_ads_test {
namespace {

// An empty component that serves only as the owner of a subscription.
struct Listener : engine::ComponentOf<Listener> {};

// The reading lesson's advert cadence, in the lesson scene itself.
class ReadingCadenceTest : public reading_test::ReadingLessonFixture {
 protected:
  void SetUp() override {
    engine::Settings::global().reset();
    AdInitializer::resetForTests();
  }
  void TearDown() override {
    // The player goes before the service is reset, so that no advert is still alive at that point.
    player.reset();
    AdInitializer::resetForTests();
    engine::Settings::global().reset();
  }

  // The lesson scene, with the ad service started as the scene that opens first does.
  void loadLesson() {
    // A fixed seed keeps the lesson's random choices the same from run to run.
    engine::Random::setSeed(4);
    player = testing_support::playScene([](engine::Scene& scene) {
      SceneAds::addInitializer(scene);
      ReadingLessonScene::buildWith(scene, reading_test::testContent());
    });
  }
  // The lesson with THRESHOLD, through its first chain.
  void start(int threshold = 25) {
    loadLesson();
    // Set after the scene is built but before its first frame, so the lesson never counts a step
    // against another threshold.
    lesson().showAdAfterNextCount = threshold;
    player->step();
    settle();
  }
  // One counted step: Next reveals the Latin, Next again brings a new set.
  void newSet() {
    tap("nextBtn");
    settle();
    tap("nextBtn");
    settle();
  }
  void closeAdvert() {
    std::string error;
    ASSERT_TRUE(player->tap("AdOverlay/TestInterstitial/closeBtn", &error)) << error;
  }
  bool advertShown() const { return player->find("AdOverlay/TestInterstitial") != nullptr; }
  static adsdk::AdNetwork::Stats& stats() { return adsdk::AdNetwork::instance().stats(); }
  MyInterstitialAd& interstitial() const {
    return *node("MyInterstitialAd").getComponent<MyInterstitialAd>();
  }
  // The counts of the "Next Count :: " lines, in order.
  static std::vector<int> counts(const testing_support::LogCapture& log) {
    const std::string prefix = "Next Count :: ";
    std::vector<int> found;
    // Only lines that begin with the prefix are read, and the rest of the line must start with a
    // number: "Next Count :: 3" gives 3.
    for (const auto& line : log.lines)
      if (line.message.rfind(prefix, 0) == 0)
        found.push_back(std::stoi(line.message.substr(prefix.size())));
    return found;
  }
  static std::vector<int> oneTo(int last) {
    std::vector<int> values;
    for (int i = 1; i <= last; ++i) values.push_back(i);
    return values;
  }
};

TEST_F(ReadingCadenceTest, TheLessonAsksForOneAdvertInItsFirstFrame) {
  loadLesson();
  EXPECT_EQ(stats().loadRequests, 0);
  player->step();
  EXPECT_EQ(stats().loadRequests, 1);
  player->stepSeconds(120);
  EXPECT_EQ(stats().loadRequests, 1);
  EXPECT_FALSE(advertShown()) << "no advert before the child's first step";
}

TEST_F(ReadingCadenceTest, TheTwentyFifthNewSetShowsTheAdvertAndTheCountStartsAgain) {
  start();
  const std::thread::id mainThread = std::this_thread::get_id();
  // Atomic because the listener may write it on the network's thread while the test reads it on
  // the main one.
  std::atomic<bool> closedOffMainThread{false};
  Listener listener;
  auto closed = interstitial().onAdClosed.addListener(
      listener, [&] { closedOffMainThread = std::this_thread::get_id() != mainThread; });
  testing_support::LogCapture log;
  // Here the step is counted before the comparison: 24 sets log 1 to 24 and show nothing, and the
  // 25th logs 25 and shows the advert in that same step. InterstitialCadence compares first and
  // would need one step more.
  for (int set = 1; set <= 24; ++set) newSet();
  EXPECT_EQ(counts(log), oneTo(24));
  EXPECT_FALSE(advertShown());
  newSet();
  EXPECT_EQ(counts(log), oneTo(25));
  ASSERT_TRUE(advertShown());
  EXPECT_EQ(stats().interstitialsShown, 1);

  tap("nextBtn");  // the advert takes it
  settle();
  // Still 25 lines: the tap landed on the advert, so the lesson neither moved on nor counted.
  EXPECT_EQ(counts(log).size(), 25u);

  const int loads = stats().loadRequests;
  closeAdvert();
  EXPECT_FALSE(advertShown());
  EXPECT_EQ(stats().loadRequests, loads) << "the close only sets the flag";
  player->step();
  EXPECT_EQ(stats().loadRequests, loads + 1) << "acted on in the next frame";
#if HIJAIYAH_ADS_THREAD
  // Checked only in builds that give the network a thread of its own.
  EXPECT_TRUE(closedOffMainThread) << "the close came from the network's thread";
#endif
  newSet();
  EXPECT_EQ(counts(log).back(), 1);
}

TEST_F(ReadingCadenceTest, AThresholdOfOneOrLessShowsOnEveryNewSet) {
  for (const int threshold : {1, 0}) {
    SCOPED_TRACE(threshold);
    // The service flag outlasts a scene, and the number of adverts shown is expected to start from
    // zero for each threshold.
    AdInitializer::resetForTests();
    start(threshold);
    EXPECT_FALSE(advertShown());
    testing_support::LogCapture log;
    for (int set = 1; set <= 3; ++set) {
      newSet();
      EXPECT_TRUE(advertShown()) << "set " << set;
      EXPECT_EQ(stats().interstitialsShown, set);
      closeAdvert();
      player->step();
    }
    // Each new set raises the count from 0 to 1, which reaches both thresholds, and the show sets
    // it back. That is why the log reads 1 three times.
    EXPECT_EQ(counts(log), (std::vector<int>{1, 1, 1}));
    player.reset();
  }
}

TEST_F(ReadingCadenceTest, AnAdvertStillLoadingAtItsStepOpensAtTheNextThresholdNotLater) {
  // Longer than the first two sets take, so the second set reaches the threshold of 2 while the
  // advert is still loading.
  engine::Settings::global().set("ads.network.loadSeconds", 200.0);
  start(2);
  newSet();
  newSet();
  EXPECT_FALSE(advertShown()) << "not loaded at the step that asked";
  player->stepSeconds(200);  // the child only looks; the load ends meanwhile
  ASSERT_TRUE(interstitial().heldAd()->isLoaded());
  EXPECT_FALSE(advertShown());
  // The missed show restarted the count as well. This third set makes it 1, and only the fourth
  // makes it 2 and opens the advert.
  newSet();
  EXPECT_FALSE(advertShown());
  newSet();
  EXPECT_TRUE(advertShown()) << "the next threshold takes it";
  EXPECT_EQ(stats().interstitialsShown, 1);
}

TEST_F(ReadingCadenceTest, AClosedAdvertRestartsTheCountAndLoadsInTheNextFrame) {
  start();
  testing_support::LogCapture log;
  for (int set = 0; set < 3; ++set) newSet();
  const int loads = stats().loadRequests;
  lesson().OnAdClosed();  // as the network's thread calls it
  EXPECT_EQ(stats().loadRequests, loads);
  player->step();
  EXPECT_EQ(stats().loadRequests, loads + 1);
  // More frames without another request prove that the flag was cleared when it was acted on.
  player->stepFrames(3);
  EXPECT_EQ(stats().loadRequests, loads + 1);
  newSet();
  EXPECT_EQ(counts(log), (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(ReadingCadenceTest, OnlyTheTapThatBringsANewSetCounts) {
  // With a threshold of 2, a single tap counted by mistake would not only add a log line but also
  // bring up the advert.
  start(2);
  testing_support::LogCapture log;
  tap("nextBtn");  // reveals the Latin
  tap("nextBtn");  // dropped: the Latin is still growing
  settle();
  EXPECT_TRUE(counts(log).empty());
  tap("nextBtn");  // the new set
  tap("nextBtn");  // dropped: the set is still changing
  tap("nextBtn");
  settle();
  EXPECT_EQ(counts(log), (std::vector<int>{1}));
  tap("satuHurufBtn");  // a new set through the mode button is not a step
  settle();
  EXPECT_EQ(counts(log), (std::vector<int>{1}));
  EXPECT_FALSE(advertShown());
}

TEST_F(ReadingCadenceTest, AFailedLoadIsNeverFollowedByAnother) {
  engine::Settings::global().set("ads.network.fill", 0.0);
  start(2);
  // Six sets reach the threshold of 2 three times. None of those shows may lead to a new load.
  for (int set = 0; set < 6; ++set) newSet();
  player->stepSeconds(5);
  EXPECT_EQ(stats().loadRequests, 1);
  EXPECT_FALSE(advertShown());
}

TEST_F(ReadingCadenceTest, ABannerAtTheTopCoversNoButtonOfTheLesson) {
  start();
  EXPECT_EQ(buttonsUnderATopBanner(*player), std::vector<std::string>{});
}

TEST_F(ReadingCadenceTest, BackWhileTheAdvertShowsClosesItAndNothingElse) {
  // Leaving the lesson loads the main menu by name, so the scenes must be registered first.
  registerAppScenes();
  start(1);
  newSet();
  ASSERT_TRUE(advertShown());
  const std::string lessonScene = engine::SceneManager::activeSceneName();
  ads_test::LogFile log;
  player->keyEscape();
  EXPECT_FALSE(advertShown());
  EXPECT_EQ(log.count("HandleAdClosed event received"), 1) << "as its close button would";
  // Gives a scene change time to happen, had the first press also reached the lesson.
  player->stepFrames(2);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), lessonScene) << "the lesson stays";
  player->keyEscape();
  player->step();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu") << "back is the lesson's again";
}

TEST_F(ReadingCadenceTest, ALessonDestroyedWhileItsAdvertShowsHearsNothing) {
  start(1);
  newSet();
  ASSERT_TRUE(advertShown());
  const int loads = stats().loadRequests;
  // Only the lesson goes. The advert belongs to the interstitial wrapper and stays up, so it can
  // still be closed. A living lesson would request another load in the frames after that.
  engine::destroy(lesson());
  player->step();
  closeAdvert();
  player->stepFrames(3);
  EXPECT_EQ(stats().loadRequests, loads);
}

// A suite name of its own lets this test be selected apart from the others.
class ReadingCadenceThreadTest : public ReadingCadenceTest {};

// Free pacing: the network's thread answers, opens and closes whenever it gets
// there while the main thread runs frames, and the flags carry it over. Run
// under ThreadSanitizer by `make test-tsan`.
TEST_F(ReadingCadenceThreadTest, EventsRaisedWheneverTheNetworkGetsThereReachTheLesson) {
  engine::Settings::global().set("ads.network.loadSeconds", 0.0);
  engine::Settings::global().set("ads.network.autoCloseSeconds", 0.05);
  start(1);
  // Set after start(), so the opening of the lesson still runs under the usual pacing.
  adsdk::AdNetwork::instance().thread().setPacing(adsdk::NetworkThread::Pacing::Free);
  // A limit in real time, so that the loop ends and the checks below fail if adverts stop coming.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (stats().interstitialsShown < 5 && std::chrono::steady_clock::now() < giveUp) {
    // Taps while an advert is up or the pages are changing would not count, so they are held back.
    if (!advertShown() && !pages().IsBusy()) tap("nextBtn");
    player->step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(stats().interstitialsShown, 5);
  // The first load and one after each of the first four closes make five. The fifth close may not
  // have been acted on when the loop ends.
  EXPECT_GE(stats().loadRequests, 5) << "each close led to a load";
}

}  // namespace
}  // namespace app_ads_test
