/*
 * Traces letter forms on the practice screen until 22 are finished and records which of them
 * brought up an advert. A form counts as showing one when the number of "Show Ad" lines grew while
 * it was traced. Each advert is closed before tracing goes on, and the load that follows is
 * checked too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adsdk/AdNetwork.h"
#include "app/ads/AdInitializer.h"
#include "app/ads/SceneAds.h"
#include "app/writing/PracticeScene.h"
#include "engine/core/Settings.h"
#include "support/core/LogCapture.h"

namespace app_ads_test {
namespace {

class TracingCadenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Settings::global().reset();
    AdInitializer::resetForTests();
  }
  void TearDown() override {
    AdInitializer::resetForTests();
    engine::Settings::global().reset();
  }
  static adsdk::AdNetwork::Stats& stats() { return adsdk::AdNetwork::instance().stats(); }
  static int showAdLines(const testing_support::LogCapture& log) {
    int count = 0;
    for (const auto& line : log.lines) count += line.message == "Show Ad" ? 1 : 0;
    return count;
  }
};

// Traced for real, form after form: the default threshold of 10 shows the
// advert on the 11th and the 22nd finished form, each closing brings the next.
TEST_F(TracingCadenceTest, TheTracingScreenShowsOnItsEleventhAndTwentySecondForm) {
  // The scene that opens first starts the service.
  testing_support::playScene([](engine::Scene& scene) { SceneAds::addInitializer(scene); });
  // The service's started flag outlasts the scene that set it, so the practice scene created next
  // finds it running.
  ASSERT_TRUE(AdInitializer::IsInited());
  tracing_test::PracticeScene scene;
  EXPECT_EQ(stats().loadRequests, 1) << "in the screen's first frame";
  // Lets the first load finish, so that an advert is ready when the threshold is reached.
  scene.player->stepSeconds(1.1);

  testing_support::LogCapture log;
  const TracingStrokes shipped = TracingStrokes::load(TracingStrokes::defaultDirectory());
  std::vector<int> shows;
  int form = 0;
  for (const auto& [huruf, strokes] : shipped.letters) {
    if (form >= 22) break;
    scene.tap("huruf" + std::to_string(tracing_test::PracticeScene::indexOf(huruf)));
    // At most six forms are traced for each letter, so 22 forms need four letters: 6 + 6 + 6 + 4.
    // Both loops check the limit, since it is reached in the middle of a letter.
    for (int k = 0; k < 6 && form < 22; ++k) {
      const int before = showAdLines(log);
      ASSERT_TRUE(scene.traceForm()) << "form " << form + 1;
      ++form;
      if (showAdLines(log) == before) continue;
      shows.push_back(form);
      const int loads = stats().loadRequests;
      ASSERT_TRUE(scene.player->tap("AdOverlay/TestInterstitial/closeBtn")) << "form " << form;
      scene.player->step();
      EXPECT_EQ(stats().loadRequests, loads + 1) << "the next advert, in the frame after";
      // The next advert must be loaded before its own show is due, 11 forms on.
      scene.player->stepSeconds(1.1);
    }
  }
  EXPECT_EQ(shows, (std::vector<int>{11, 22}));
  EXPECT_EQ(stats().interstitialsShown, 2);
}

}  // namespace
}  // namespace app_ads_test
