/*
 * Runs banners against the simulated network in a driven scene and checks where the strip lies,
 * when it is on screen and what gets reported. The fixture builds a screen with optional buttons,
 * initialises the network and steps frames until an advert has arrived. What a test sees comes
 * from the overlay's nodes, the network's counters and the log. Settings have to be in place
 * before playWith, since that call initialises the network.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>

#include "AdsFixture.h"
#include "adsdk/BannerView.h"
#include "engine/ui/Text.h"
#include "support/core/LogCapture.h"

namespace ads_test {
namespace {

struct Owner : engine::ComponentOf<Owner> {};

class BannerViewTest : public AdsFixture {
 protected:
  // A screen with no buttons, or with BUTTONS: name, anchor and size each.
  struct ButtonSpot {
    const char* name;
    engine::Vec2 anchor;
    engine::Vec2 size;
  };
  // BUTTONS is copied into the scene builder, so the list may be a temporary of the caller.
  void playWith(std::vector<ButtonSpot> buttons = {}, engine::PlayerOptions options = {}) {
    play(
        [buttons](engine::Scene& scene) {
          engine::Node& root = scene.createRoot("Canvas");
          root.addComponent<engine::Canvas>();
          for (const ButtonSpot& spot : buttons) {
            engine::Node& node = root.addChild(spot.name);
            node.rect().place(spot.anchor, {0, 0}, spot.size);
            // With the pivot on the anchor the button sits flush inside the screen edge it is
            // anchored to; a centred pivot would push half of it outside.
            node.rect().pivot = spot.anchor;
            node.addComponent<engine::Image>();
            node.addComponent<engine::Button>();
          }
        },
        options);
    adsdk::MobileAds::initialize(nullptr);
  }
  static void load(adsdk::BannerView& banner) {
    banner.loadAd(adsdk::AdRequest::Builder().build());
  }
  int framesUntilLoaded(adsdk::BannerView& banner) {
    // Gives the frames stepped, so a result of 600 means the limit was reached and callers test
    // for less.
    return stepUntil([&] { return banner.isLoaded(); }, 600);
  }
};

TEST_F(BannerViewTest, ALoadedBannerIsAStripOfItsSizeInReferenceUnitsAtTheTop) {
  struct Case {
    int width, height;
    engine::Vec2 lowerLeft, upperRight;  // screen pixels
  };
  // In a 1080 wide screen the 320 x 50 strip is centred on x = 540, from 380 to 700, with its top
  // at 1920. At 540 x 960 the scale is one half: 160 x 25 pixels, from 190 to 350 and from 935 to
  // 960.
  const Case cases[] = {{1080, 1920, {380, 1870}, {700, 1920}}, {540, 960, {190, 935}, {350, 960}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // SetUp runs once for the whole test, so each screen size has to bring back a fresh network
    // itself.
    adsdk::AdNetwork::instance().reset();
    engine::PlayerOptions options;
    options.screenWidth = c.width;
    options.screenHeight = c.height;
    playWith({}, options);
    adsdk::BannerView banner("unit", adsdk::AdSize::banner(), adsdk::AdPosition::Top);
    load(banner);
    EXPECT_EQ(bannerView(), nullptr);
    ASSERT_LT(framesUntilLoaded(banner), 600);
    // On screen in the frame its advert arrived.
    ASSERT_NE(bannerView(), nullptr);
    EXPECT_TRUE(banner.isVisible());
    const auto corners = bannerView()->rect().worldCorners();
    EXPECT_EQ(corners[0].xy(), c.lowerLeft);
    EXPECT_EQ(corners[2].xy(), c.upperRight);
    const std::string text =
        find("AdOverlay/TestBanner/adBannerText")->getComponent<engine::Text>()->text;
    EXPECT_NE(text.find("Iklan uji coba"), std::string::npos) << text;
    EXPECT_NE(text.find("Test ad"), std::string::npos) << text;
    player.reset();
  }
}

TEST_F(BannerViewTest, HideTakesTheStripAwayAtOnceAndDestroyForGood) {
  playWith();
  adsdk::BannerView banner("unit", adsdk::AdSize::banner(), adsdk::AdPosition::Top);
  banner.hide();  // before it has loaded: it stays hidden once it does
  load(banner);
  framesUntilLoaded(banner);
  player->step();
  EXPECT_EQ(bannerView(), nullptr);
  banner.show();
  EXPECT_NE(bannerView(), nullptr);
  banner.hide();
  EXPECT_EQ(bannerView(), nullptr);
  banner.show();
  banner.destroy();
  EXPECT_EQ(bannerView(), nullptr);
  // Neither a new load nor show may revive a destroyed banner, even after time enough for an
  // advert to arrive.
  load(banner);
  banner.show();
  player->stepSeconds(1.1);
  EXPECT_EQ(bannerView(), nullptr);
  EXPECT_EQ(stats().liveBanners, 0);
}

TEST_F(BannerViewTest, AFailedLoadRaisesItsEventAndShowsNothing) {
  setNumber("ads.network.fill", 0);
  playWith();
  Owner owner;
  std::atomic<int> failed{0};
  // The listener may run on the network's thread: the count is atomic, but the string needs the
  // lock on both sides.
  std::mutex mutex;
  std::string message;
  adsdk::BannerView banner("unit", adsdk::AdSize::banner(), adsdk::AdPosition::Top);
  auto listener = banner.onAdFailedToLoad.addListener(owner, [&](const auto&, const auto& args) {
    std::lock_guard lock(mutex);
    message = args.message;
    ++failed;
  });
  load(banner);
  player->stepSeconds(1.1);
  EXPECT_EQ(failed, 1);
  std::lock_guard lock(mutex);
  EXPECT_EQ(message, "No fill.");
  EXPECT_EQ(bannerView(), nullptr);
}

TEST_F(BannerViewTest, AButtonUnderTheStripIsReported) {
  // The strip covers x 380 to 700 and y 1870 to 1920. topBtn spans x 440 to 640 and y 1800 to
  // 1920, so they overlap; cornerBtn ends at x = 200 and bottomBtn at y = 200, both clear of it.
  playWith({{"topBtn", {0.5f, 1}, {200, 120}},
            {"cornerBtn", {0, 1}, {200, 120}},
            {"bottomBtn", {0.5f, 0}, {600, 200}}});
  adsdk::BannerView banner("unit", adsdk::AdSize::banner(), adsdk::AdPosition::Top);
  testing_support::LogCapture log;
  load(banner);
  framesUntilLoaded(banner);
  // Exactly one warning also proves that the two buttons clear of the strip were not reported.
  ASSERT_EQ(log.count(engine::LogType::Warning), 1);
  EXPECT_NE(log.lines[0].message.find("Canvas/topBtn"), std::string::npos) << log.lines[0].message;
}

}  // namespace
}  // namespace ads_test
