#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "AdsFixture.h"
#include "adsdk/BannerView.h"
#include "adsdk/InterstitialAd.h"
#include "support/OffscreenFixture.h"

namespace ads_test {
namespace {

const engine::Color kApp = engine::Color::hex(0xD1495B);

bool near(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

class TestAdViewsTest : public AdsFixture {};

// Drawn for real: the adverts lie above the app's own canvas, the banner only
// over its strip and the interstitial over everything.
TEST_F(TestAdViewsTest, TheAdvertsAreDrawnAboveTheApp) {
  // A fifth of the reference screen: the strip is 64 x 10 pixels.
  gfx_testing::OffscreenScene screen(
      [](engine::Node& canvas) { gfx_testing::addImage(canvas, "app", kApp).rect().stretch(); });
  adsdk::MobileAds::initialize(nullptr);
  adsdk::BannerView banner("unit", adsdk::AdSize::banner(), adsdk::AdPosition::Top);
  banner.loadAd(adsdk::AdRequest::Builder().build());
  screen.player->stepSeconds(1.1);
  ASSERT_TRUE(banner.isVisible());
  const engine::Color strip = screen.pixel(80, 378);
  EXPECT_FALSE(near(strip, kApp));
  EXPECT_TRUE(near(screen.pixel(70, 378), kApp)) << "left of the strip";
  EXPECT_TRUE(near(screen.pixel(108, 370), kApp)) << "under the strip";

  adsdk::InterstitialAd ad("unit");
  ad.loadAd(adsdk::AdRequest::Builder().build());
  screen.player->stepSeconds(1.1);
  ad.show();
  screen.player->step();
  for (const auto& [x, y] :
       {std::pair{2, 2}, std::pair{213, 2}, std::pair{2, 381}, std::pair{108, 378}})
    EXPECT_FALSE(near(screen.pixel(x, y), kApp)) << x << ", " << y;
}

}  // namespace
}  // namespace ads_test
