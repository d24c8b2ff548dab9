/*
 * Frame times are fed to FrameStats in seconds, and the mean and 99th percentile are compared in
 * milliseconds. A second test runs an empty scene headless with stats switched on and looks for
 * the printed figures in the captured output.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/host/FrameStats.h"
#include "engine/host/HeadlessHost.h"

namespace {

struct StatsCase {
  const char* what;
  std::vector<double> milliseconds;
  double mean, p99;
};

TEST(FrameStatsTest, MeanAndNinetyNinthPercentileOfTheFrames) {
  std::vector<double> mostlyQuick(990, 2.0);
  mostlyQuick.insert(mostlyQuick.end(), 10, 50.0);
  std::vector<double> slowTail(980, 2.0);
  slowTail.insert(slowTail.end(), 20, 50.0);
  // With 990 quick frames the mean is 0.99 * 2 + 0.01 * 50 = 2.48 and the 990th in order is still
  // 2.0. With 980, the 99th percentile falls among the slow ones.
  const StatsCase cases[] = {
      {"none", {}, 0, 0},
      {"one frame", {16.7}, 16.7, 16.7},
      {"ten slow in a thousand", mostlyQuick, 2.48, 2.0},
      {"twenty slow in a thousand", slowTail, 2.96, 50.0},
  };
  for (const StatsCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine::FrameStats stats;
    for (double ms : c.milliseconds) stats.add(ms / 1e3);
    EXPECT_EQ(stats.frames(), static_cast<int64_t>(c.milliseconds.size()));
    EXPECT_NEAR(stats.meanSeconds() * 1e3, c.mean, 1e-9 + c.mean * 1e-9);
    // The percentile may be off by 1.1 percent, while the mean must be all but exact; with no
    // frames it must be exactly 0.
    EXPECT_NEAR(stats.percentileSeconds(0.99) * 1e3, c.p99, c.p99 * 0.011);
  }
}

TEST(FrameStatsTest, AHeadlessRunWithStatsPrintsItsFiguresAtTheEnd) {
  engine::SceneManager::registerScene("FrameStatsScene",
                                      [](engine::Scene& scene) { scene.createRoot("empty"); });
  engine::ProgramOptions options;
  options.headless = true;
  // Half a second is expected to give the 30 frames named below, which is 60 a second.
  options.seconds = 0.5;
  options.stats = true;
  options.screenWidth = 54;
  options.screenHeight = 96;
  testing::internal::CaptureStdout();
  const int status = engine::HeadlessHost::run(options, "FrameStatsScene");
  // The capture ends before the first assertion, so the output can be shown in a failure message.
  const std::string output = testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("stats: 30 frames, frame time mean "), std::string::npos) << output;
  EXPECT_NE(output.find(" ms, 99th percentile "), std::string::npos) << output;
  EXPECT_NE(output.find("peak resident memory "), std::string::npos) << output;
}

}  // namespace
