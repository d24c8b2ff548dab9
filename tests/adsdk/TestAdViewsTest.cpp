#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "AdsFixture.h"
#include "adsdk/BannerView.h"
#include "adsdk/InterstitialAd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"
#include "support/ui/Images.h"

namespace ads_test {
namespace {

class TestAdViewsTest : public AdsFixture {
 protected:
  // The name of the node whose graphic is drawn on top at POINT, as the
  // renderer paints the draw list; "" where nothing visible is.
  std::string drawnAt(engine::Vec2 point) const {
    const auto items = engine::UiTree::drawList(player->runtime());
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      const auto [low, high] = std::minmax({it->corners[0].x, it->corners[2].x});
      const auto [bottom, top] = std::minmax({it->corners[0].y, it->corners[2].y});
      const bool inside = point.x >= low && point.x < high && point.y >= bottom && point.y < top;
      if (inside && it->alpha * it->graphic->drawColor().a > 0) return it->graphic->node().name();
    }
    return "";
  }
};

// The adverts lie above the app's own canvas, the banner only over its strip
// (320 x 50 at the top centre) and the interstitial over everything.
TEST_F(TestAdViewsTest, TheAdvertsAreDrawnAboveTheApp) {
  play([](engine::Scene& scene) {
    engine::Node& canvas = scene.createRoot("Canvas");
    canvas.addComponent<engine::Canvas>();
    gfx_testing::addImage(canvas, "app", engine::Color::hex(0xD1495B)).rect().stretch();
  });
  adsdk::MobileAds::initialize(nullptr);
  adsdk::BannerView banner("unit", adsdk::AdSize::banner(), adsdk::AdPosition::Top);
  banner.loadAd(adsdk::AdRequest::Builder().build());
  player->stepSeconds(1.1);
  ASSERT_TRUE(banner.isVisible());
  EXPECT_NE(drawnAt({540, 1895}), "app") << "the strip";
  EXPECT_EQ(drawnAt({370, 1895}), "app") << "left of the strip";
  EXPECT_EQ(drawnAt({540, 1860}), "app") << "under the strip";

  adsdk::InterstitialAd ad("unit");
  ad.loadAd(adsdk::AdRequest::Builder().build());
  player->stepSeconds(1.1);
  ad.show();
  player->step();
  for (const auto& [x, y] :
       {std::pair{5, 5}, std::pair{1075, 5}, std::pair{5, 1915}, std::pair{540, 1895}})
    EXPECT_NE(drawnAt({float(x), float(y)}), "app") << x << ", " << y;
}

}  // namespace
}  // namespace ads_test
