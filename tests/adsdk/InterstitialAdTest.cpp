/*
 * Follows full-screen adverts from request to close, through failures, early destruction and bad
 * settings. A test loads an advert, moves simulated time on by stepping the player, shows the
 * advert and closes it by a tap, by Escape or by waiting. The advert's events arrive through
 * subscriptions held by the fixture and are gathered in one shared record, which the test reads
 * between steps. Settings take effect when the network is initialised, so tests change them first
 * and initialise again when they change them midway.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "AdsFixture.h"
#include "adsdk/InterstitialAd.h"
#include "engine/core/Input.h"
#include "engine/ui/Text.h"
#include "support/core/LogCapture.h"

namespace ads_test {
namespace {

struct Owner : engine::ComponentOf<Owner> {};

// What an advert's events brought, written on the network's thread.
struct Heard {
  // The test reads these on the main thread while the network's thread may write them, hence the
  // atomics; the string cannot be one and has the mutex.
  std::atomic<int> failed{0}, opened{0}, closed{0};
  std::atomic<bool> offMainThread{false};
  std::mutex mutex;
  std::string message;

  // Returns a copy made under the lock, so the caller never holds a reference to a string that a
  // listener may replace.
  std::string lastMessage() {
    std::lock_guard lock(mutex);
    return message;
  }
};

// Adds to the advert fixture a record of events and the subscriptions that feed it. The helpers
// work on the running player, so a test calls play first.
class InterstitialAdTest : public AdsFixture {
 protected:
  // Hears every event of AD while the test runs.
  void listen(adsdk::InterstitialAd& ad) {
    // Taken here because listen is called from the test's own thread; the opening listener
    // compares its thread with this one.
    const std::thread::id main = std::this_thread::get_id();
    // There is one set of subscriptions, so listening to another advert replaces the ones held for
    // the advert before. The counts in heard carry on.
    failed_ = ad.onAdFailedToLoad.addListener(owner_, [this](const auto&, const auto& args) {
      ++heard.failed;
      std::lock_guard lock(heard.mutex);
      heard.message = args.message;
    });
    opened_ = ad.onAdOpening.addListener(owner_, [this, main](const auto&, const auto&) {
      ++heard.opened;
      if (std::this_thread::get_id() != main) heard.offMainThread = true;
    });
    closed_ =
        ad.onAdClosed.addListener(owner_, [this](const auto&, const auto&) { ++heard.closed; });
  }
  static void load(adsdk::InterstitialAd& ad) { ad.loadAd(adsdk::AdRequest::Builder().build()); }
  void loadAndWait(adsdk::InterstitialAd& ad) {
    load(ad);
    // A failed ASSERT leaves this helper but not the test that called it. Reaching the limit gives
    // 600 and fails the check.
    ASSERT_LT(stepUntil([&] { return ad.isLoaded(); }, 600), 600);
  }
  std::string textAt(const std::string& path) const {
    engine::Node* node = find(path);
    // A missing node yields a text with its path, so a comparison fails readably instead of
    // following a null pointer. A node that exists must have a Text component.
    return node ? node->getComponent<engine::Text>()->text : "(no node " + path + ")";
  }

  // Declared before the subscriptions, so it is destroyed after them: no listener is left that
  // could write to it once it is gone.
  Heard heard;

 private:
  Owner owner_;
  adsdk::Subscription failed_, opened_, closed_;
};

TEST_F(InterstitialAdTest, LoadsInItsLoadTimeThenCoversTheScreenUntilTheChildClosesIt) {
  play();
  adsdk::MobileAds::initialize(nullptr);
  Owner appOwner;
  int appClicks = 0;
  find("Canvas/appBtn")->getComponent<engine::Button>()->onClick.addListener(appOwner, [&] {
    ++appClicks;
  });
  adsdk::InterstitialAd ad("unit-a");
  listen(ad);
  load(ad);
  // 0.9 s is too early and 1.1 s is enough, which brackets the default load time without depending
  // on an exact frame.
  player->stepSeconds(0.9);
  EXPECT_FALSE(ad.isLoaded());
  player->stepSeconds(0.2);
  ASSERT_TRUE(ad.isLoaded());
  EXPECT_EQ(heard.failed, 0);

  ad.show();
  engine::Node* view = interstitialView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(ad.isShowing());
  const auto corners = view->rect().worldCorners();
  EXPECT_EQ(corners[0].xy(), engine::Vec2(0, 0));
  EXPECT_EQ(corners[2].xy(), engine::Vec2(1080, 1920));
  EXPECT_EQ(textAt("AdOverlay/TestInterstitial/adBadge/adBadgeText"), "IKLAN UJI COBA");
  EXPECT_EQ(textAt("AdOverlay/TestInterstitial/adSubtitle"), "Test advert");
  EXPECT_EQ(textAt("AdOverlay/TestInterstitial/adCreative/adUnitId"), "unit-a");
  // A large target, away from the bottom of the screen where the app's finger was.
  const auto close = find("AdOverlay/TestInterstitial/closeBtn")->rect().worldCorners();
  EXPECT_GE(close[2].x - close[0].x, 600);
  EXPECT_GE(close[2].y - close[0].y, 200);
  EXPECT_GT(close[0].y, 1920 / 2);
  EXPECT_LE(close[2].y, 1920);

  // The view is there as soon as show returns, but the opening event is looked for after a frame
  // has been stepped.
  player->step();
  EXPECT_EQ(heard.opened, 1);
#if HIJAIYAH_ADS_THREAD
  EXPECT_TRUE(heard.offMainThread) << "events come from the network's own thread";
#endif
  // The app's button fills the screen, so this tap would count as a click if the advert let it
  // through.
  player->tap(engine::Vec2{540, 200});
  EXPECT_EQ(appClicks, 0) << "the advert takes the taps meant for the app";

  tapClose();
  EXPECT_EQ(interstitialView(), nullptr);
  EXPECT_EQ(heard.closed, 1) << "raised within the frame of the tap";
  EXPECT_FALSE(ad.isLoaded()) << "an advert is shown once";
  // A spent advert ignores show: no view appears and the count of adverts shown stays at 1.
  ad.show();
  EXPECT_EQ(interstitialView(), nullptr);
  EXPECT_EQ(stats().interstitialsShown, 1);
}

TEST_F(InterstitialAdTest, AnUnfilledRequestFailsWithItsReason) {
  struct Case {
    // The name of the row for the trace, the fill rate, the configured failure text, the ad unit,
    // whether to initialise, and the message the listener must get.
    const char* what;
    double fill;
    const char* failMessage;
    const char* adUnitId;
    bool initialize;
    const char* message;
  };
  const Case cases[] = {
      {"no advert", 0, "", "unit", true, "No fill."},
      {"no advert, the configured message", 0, "Tidak ada iklan", "unit", true, "Tidak ada iklan"},
      {"an empty unit", 1, "", "", true, "The ad unit ID is empty."},
      {"before initialisation", 1, "", "unit", false, "Mobile ads have not been initialized."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    adsdk::AdNetwork::instance().reset();
    setNumber("ads.network.fill", c.fill);
    engine::Settings::global().set("ads.network.failMessage", c.failMessage);
    play();
    if (c.initialize) adsdk::MobileAds::initialize(nullptr);
    // The record belongs to the fixture and outlives a row, so the count starts again here and 1
    // means this row's failure.
    heard.failed = 0;
    {
      // The inner scope destroys the advert before the player that ran it.
      adsdk::InterstitialAd ad(c.adUnitId);
      listen(ad);
      load(ad);
      player->stepSeconds(1.1);
      EXPECT_FALSE(ad.isLoaded());
      EXPECT_EQ(heard.failed, 1);
      EXPECT_EQ(heard.lastMessage(), c.message);
      // A failed advert cannot be shown.
      ad.show();
      EXPECT_EQ(interstitialView(), nullptr);
    }
    player.reset();
  }
}

TEST_F(InterstitialAdTest, TheFillRateIsTheShareOfRequestsThatGetAnAdvert) {
  for (const double fill : {0.25, 0.5, 0.7}) {
    SCOPED_TRACE(fill);
    // A fresh network for each rate, so requests made at the previous rate cannot affect this
    // count.
    adsdk::AdNetwork::instance().reset();
    setNumber("ads.network.fill", fill);
    play();
    adsdk::MobileAds::initialize(nullptr);
    int filled = 0;
    for (int request = 0; request < 20; ++request) {
      adsdk::InterstitialAd ad("unit");
      load(ad);
      // A little more than the load time, so every request has its answer before its advert is
      // asked.
      player->stepSeconds(1.05);
      filled += ad.isLoaded() ? 1 : 0;
    }
    // The share has to be met exactly, not on average: 5 of 20 at 0.25, 10 at 0.5 and 14 at 0.7.
    // Rounding matters because 0.7 has no exact binary form and a bare cast would cut a product
    // just under 14 down to 13.
    EXPECT_EQ(filled, static_cast<int>(std::lround(fill * 20)));
    player.reset();
  }
}

TEST_F(InterstitialAdTest, WithAnAutoCloseTimeItClosesByItself) {
  setNumber("ads.network.autoCloseSeconds", 2);
  play();
  adsdk::MobileAds::initialize(nullptr);
  adsdk::InterstitialAd ad("unit");
  listen(ad);
  loadAndWait(ad);
  ad.show();
  // Still open 1.9 s after show and closed by 2.1 s, on either side of the 2 s that were set.
  player->stepSeconds(1.9);
  EXPECT_NE(interstitialView(), nullptr);
  EXPECT_EQ(heard.closed, 0);
  player->stepSeconds(0.2);
  EXPECT_EQ(interstitialView(), nullptr);
  EXPECT_EQ(heard.closed, 1);
}

TEST_F(InterstitialAdTest, NeverTwoOnScreenAtOnce) {
  play();
  adsdk::MobileAds::initialize(nullptr);
  adsdk::InterstitialAd first("first"), second("second");
  load(first);
  // The second was requested last, so once it has loaded the first is expected to be ready too.
  loadAndWait(second);
  testing_support::LogCapture log;
  first.show();
  second.show();
  EXPECT_FALSE(second.isShowing());
  EXPECT_TRUE(second.isLoaded()) << "still there for later";
  EXPECT_TRUE(log.contains("already on screen"));
  tapClose();
  // The refused show did not use the second advert up; with the screen free again it opens without
  // another load.
  second.show();
  EXPECT_TRUE(second.isShowing());
  EXPECT_EQ(textAt("AdOverlay/TestInterstitial/adCreative/adUnitId"), "second");
}

TEST_F(InterstitialAdTest, ADestroyedAdvertRaisesNothingMoreAndTakesItsViewAlong) {
  play();
  adsdk::MobileAds::initialize(nullptr);

  adsdk::InterstitialAd shown("shown");
  listen(shown);
  loadAndWait(shown);
  shown.show();
  // Destroyed before a frame has run, so the opening event has not been heard yet and must not
  // come later. Nor does taking the view away count as a close.
  shown.destroy();
  EXPECT_EQ(interstitialView(), nullptr);
  player->stepSeconds(1);
  EXPECT_EQ(heard.opened, 0);
  EXPECT_EQ(heard.closed, 0);

  setNumber("ads.network.fill", 0);
  // Initialising again makes the network take up the changed fill rate.
  adsdk::MobileAds::initialize(nullptr);
  adsdk::InterstitialAd failing("failing");
  listen(failing);
  load(failing);
  failing.destroy();
  // A load on a destroyed advert must stay silent as well: with a fill of 0 a live one would raise
  // a failure.
  failing.loadAd(adsdk::AdRequest::Builder().build());
  player->stepSeconds(1.1);
  EXPECT_EQ(heard.failed, 0);

  // Deleted while its answer is on its way.
  auto deleted = std::make_unique<adsdk::InterstitialAd>("deleted");
  listen(*deleted);
  load(*deleted);
  deleted.reset();
  player->stepSeconds(1.1);
  EXPECT_EQ(heard.failed, 0);
  // shown and failing are still in scope, so this count drops on destroy and does not wait for the
  // destructor.
  EXPECT_EQ(stats().liveInterstitials, 0);
}

// A listener that destroys or deletes the advert whose event it hears: the
// advert is let go of, its view goes within the frame, and the next advert
// shows as if nothing had happened.
TEST_F(InterstitialAdTest, AnAdvertDestroyedFromItsOwnEventLeavesNothingBehind) {
  enum class Event { Opening, Closed, Failed };
  struct Case {
    const char* what;
    Event event;
    bool deleteIt;  // else destroy()
  };
  const Case cases[] = {
      {"destroyed as it opens", Event::Opening, false},
      {"deleted as it opens", Event::Opening, true},
      {"deleted as it closes", Event::Closed, true},
      {"deleted as its load fails", Event::Failed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    adsdk::AdNetwork::instance().reset();
    setNumber("ads.network.fill", c.event == Event::Failed ? 0 : 1);
    play();
    adsdk::MobileAds::initialize(nullptr);
    auto ad = std::make_unique<adsdk::InterstitialAd>("doomed");
    Owner owner;
    // Holds ad by reference, so deleting empties the test's own pointer. The delete happens while
    // the advert is still raising the event that led here.
    auto letGo = [&ad, &c] {
      if (c.deleteIt) ad.reset();
      else ad->destroy();
    };
    // Hides the fixture's record of the same name; in this test it is the subscription for the one
    // event under test.
    adsdk::Subscription heard;
    if (c.event == Event::Opening)
      heard = ad->onAdOpening.addListener(owner, [&](auto&, auto&) { letGo(); });
    if (c.event == Event::Closed)
      heard = ad->onAdClosed.addListener(owner, [&](auto&, auto&) { letGo(); });
    if (c.event == Event::Failed)
      heard = ad->onAdFailedToLoad.addListener(owner, [&](auto&, auto&) { letGo(); });
    load(*ad);
    player->stepSeconds(1.1);
    // In the failed row the advert is already deleted and ad is null, so it must not be shown.
    if (c.event != Event::Failed) {
      ad->show();
      player->step();
      // In the opening rows the step before this let the advert go, so there is no close button
      // left to tap.
      if (c.event == Event::Closed) tapClose();
    }
    player->step();
    EXPECT_EQ(interstitialView(), nullptr);
    EXPECT_EQ(stats().liveInterstitials, 0);

    setNumber("ads.network.fill", 1);
    // The failed row left the fill at 0; initialising again applies the 1 that the next advert
    // needs.
    adsdk::MobileAds::initialize(nullptr);
    adsdk::InterstitialAd next("next");
    loadAndWait(next);
    next.show();
    EXPECT_TRUE(next.isShowing());
    tapClose();
    EXPECT_EQ(interstitialView(), nullptr);
    player.reset();
  }
}

TEST_F(InterstitialAdTest, EscapeWhileAnAdvertShowsClosesItAndReachesNothingUnder) {
  play();
  adsdk::MobileAds::initialize(nullptr);
  // The app's own Escape, read in an update as screens read it.
  struct EscapeCounter : engine::ComponentOf<EscapeCounter> {
    int escapes = 0;
    // Reads the key's state for the frame, which knows nothing of what lies on top. A count of 0
    // therefore means the advert kept the release from the app.
    void update() override { escapes += engine::Input::escapeReleasedThisFrame() ? 1 : 0; }
  };
  auto& app = find("Canvas")->addComponent<EscapeCounter>();
  adsdk::InterstitialAd ad("unit");
  listen(ad);
  loadAndWait(ad);
  ad.show();
  player->step();
  player->keyEscape();
  EXPECT_EQ(interstitialView(), nullptr);
  EXPECT_EQ(heard.closed, 1) << "as its close button does, within the frame";
  EXPECT_EQ(app.escapes, 0);
  player->keyEscape();
  EXPECT_EQ(app.escapes, 1) << "with no advert on screen the key is the app's again";
}

TEST_F(InterstitialAdTest, AFrameCallbackThatThrowsIsLoggedAndTheOthersStillRun) {
  play();
  adsdk::AdNetwork& network = adsdk::AdNetwork::instance();
  // The test does not initialise the adverts, so it puts the network into the frame loop itself.
  network.joinFrameLoop();
  int after = 0;
  network.addFrameCallback([] { throw std::runtime_error("callback broke"); });
  network.addFrameCallback([&after] { ++after; });
  testing_support::LogCapture log;
  EXPECT_NO_THROW(player->stepFrames(2));
  // Two frames, two calls and two logged exceptions: the callback that threw stays registered and
  // does not stop the one after it.
  EXPECT_EQ(after, 2);
  EXPECT_EQ(log.count(engine::LogType::Exception), 2);
  EXPECT_TRUE(log.contains("callback broke"));
}

TEST_F(InterstitialAdTest, ANetworkSettingOutOfRangeIsReportedAndItsDefaultUsed) {
  struct Case {
    const char* key;
    double value;
  };
  const Case cases[] = {{"ads.network.fill", 1.5},
                        {"ads.network.fill", -0.1},
                        {"ads.network.loadSeconds", -1},
                        {"ads.network.autoCloseSeconds", -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Without this the bad value of an earlier row would remain: the loadSeconds row would still
    // have a fill of -0.1 and log two errors instead of one.
    engine::Settings::global().reset();
    setNumber(c.key, c.value);
    play();
    testing_support::LogCapture log;
    adsdk::MobileAds::initialize(nullptr);
    ASSERT_EQ(log.count(engine::LogType::Error), 1);
    EXPECT_NE(log.lines[0].message.find(std::string("\"") + c.key + "\""), std::string::npos)
        << log.lines[0].message;
    // Just one key is wrong in a row and the others were reset, so all three values must equal
    // those of a default-built NetworkSettings.
    const adsdk::NetworkSettings& used = adsdk::AdNetwork::instance().settings();
    const adsdk::NetworkSettings defaults;
    EXPECT_EQ(used.fill, defaults.fill);
    EXPECT_EQ(used.loadSeconds, defaults.loadSeconds);
    EXPECT_EQ(used.autoCloseSeconds, defaults.autoCloseSeconds);
    player.reset();
  }
}

}  // namespace
}  // namespace ads_test
