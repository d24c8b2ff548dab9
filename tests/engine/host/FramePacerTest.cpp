#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/FramePacer.h"

using engine::FramePacer;

namespace {

constexpr double kPeriod = 0.016;

// A pacer on a made-up clock; each frame takes WORK seconds, and the sleeps are noted.
struct PacedFrames {
  double now = 100;
  std::vector<double> sleeps;
  FramePacer pacer{kPeriod, [this] { return now; },
                   [this](double s) {
                     sleeps.push_back(s);
                     now += s;
                   }};

  // A frame of WORK seconds (a waiting present included), then the pacer.
  void frame(double work, bool presented, bool vsync) {
    now += work;
    pacer.frameDone(presented, vsync);
  }
  double slept() const {
    double total = 0;
    for (double s : sleeps) total += s;
    return total;
  }
};

TEST(FramePacerTest, WaitsOutThePeriodUnlessARealVsyncDidAlready) {
  struct Case {
    std::string name;
    bool presented, vsync;
    double sleptOverTenFrames;
  };
  for (const Case& c : {Case{"vsync that waits", true, true, 0},
                        Case{"no vsync", true, false, 10 * (kPeriod - 0.004)},
                        Case{"nothing to repaint", false, true, 10 * (kPeriod - 0.004)}}) {
    PacedFrames frames;
    frames.frame(0.004, c.presented, c.vsync);
    frames.sleeps.clear();
    // With a real vsync the present itself takes the rest of the period.
    for (int i = 0; i < 10; ++i)
      frames.frame(c.vsync && c.presented ? kPeriod : 0.004, c.presented, c.vsync);
    EXPECT_NEAR(frames.slept(), c.sleptOverTenFrames, 1e-9) << c.name;
  }
}

TEST(FramePacerTest, AVsyncThatNeverWaitsIsNoticedAndTheOwnClockTakesOver) {
  PacedFrames frames;
  for (int i = 0; i <= FramePacer::kProbeFrames; ++i) frames.frame(0.002, true, true);
  EXPECT_FALSE(frames.pacer.trustsVsync());
  frames.sleeps.clear();
  frames.frame(0.002, true, true);
  ASSERT_EQ(frames.sleeps.size(), 1u);
  EXPECT_NEAR(frames.sleeps[0], kPeriod - 0.002, 1e-9);
}

TEST(FramePacerTest, ALateFrameIsNotMadeUpForByABurst) {
  PacedFrames frames;
  frames.frame(0.004, false, false);
  frames.frame(0.1, false, false);  // a stall
  frames.sleeps.clear();
  frames.frame(0.004, false, false);
  ASSERT_EQ(frames.sleeps.size(), 1u);
  EXPECT_NEAR(frames.sleeps[0], kPeriod - 0.004, 1e-9);
}

}  // namespace
