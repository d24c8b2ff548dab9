#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adsdk/AdNetwork.h"
#include "app/ads/AdInitializer.h"
#include "app/ads/SceneAds.h"
#include "app/scenes/AppScenes.h"
#include "engine/core/Settings.h"
#include "engine/host/Player.h"
#include "support/core/LogCapture.h"
#include "support/host/SceneFixture.h"

namespace app_ads_test {
namespace {

class CopyCadenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Settings::global().reset();
    AdInitializer::resetForTests();
  }
  void TearDown() override {
    player.reset();
    AdInitializer::resetForTests();
    engine::Settings::global().reset();
  }
  void tap(const std::string& path) {
    std::string error;
    ASSERT_TRUE(player->tap(path, &error)) << error;
  }
  int showAdLines() const {
    int count = 0;
    for (const auto& line : log.lines) count += line.message == "Show Ad" ? 1 : 0;
    return count;
  }

  std::unique_ptr<engine::Player> player;
  testing_support::LogCapture log;
};

// The copy practice in its real scene: a letter handed over and every step to
// the next or previous mark count; a tap dropped during the squeeze does not.
TEST_F(CopyCadenceTest, LettersAndMarksCountButDroppedTapsDoNot) {
  // The scene that opens first starts the service.
  testing_support::playScene([](engine::Scene& scene) { SceneAds::addInitializer(scene); });
  registerAppScenes();
  player = std::make_unique<engine::Player>();
  ASSERT_TRUE(player->loadScene("CopyPractice"));
  player->step();
  EXPECT_EQ(adsdk::AdNetwork::instance().stats().loadRequests, 1);
  player->stepSeconds(1.1);

  std::vector<std::string> steps = {"Canvas/pilihanHurufCanvas/hurufContainer/huruf1"};
  for (int i = 0; i < 5; ++i) steps.push_back("Canvas/paintingCanvas/nextBtn");
  for (int i = 0; i < 5; ++i) steps.push_back("Canvas/paintingCanvas/prevBtn");
  std::vector<int> shows;
  for (size_t step = 0; step < steps.size(); ++step) {
    const int before = showAdLines();
    tap(steps[step]);
    if (step == 1) tap(steps[step]);  // within the squeeze: dropped
    if (showAdLines() > before) shows.push_back(static_cast<int>(step) + 1);
    player->stepSeconds(0.6);
  }
  EXPECT_EQ(shows, std::vector<int>{11});
  EXPECT_NE(player->find("AdOverlay/TestInterstitial"), nullptr);
}

}  // namespace
}  // namespace app_ads_test
