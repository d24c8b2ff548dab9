/*
 * Tests the generator of imitation finger traces, then uses such traces to try the exercises
 * themselves. The generator is measured against a quarter circle: nearest splits a point's
 * position into its distance from the way and its progress along it, so straying sideways and
 * overshooting the ends are judged apart. The trials then demand that enough jittered traces are
 * accepted and that no displaced or backward trace is. Fixed seeds keep the samples the same from
 * run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/strokes/TraceGenerator.h"
#include "tools/strokes/TraceTrials.h"

using engine::Vec2;

namespace {

// The distance from POINT to the polyline WAY, and where along it that is.
std::pair<float, float> nearest(const std::vector<Vec2>& way, Vec2 point) {
  // Walks the segments and keeps the closest point found, with walked holding the length of the
  // segments already passed. A way of fewer than two points has no segment and leaves the distance
  // at 1e30.
  float best = 1e30f, along = 0, walked = 0;
  for (size_t i = 1; i < way.size(); ++i) {
    const Vec2 a = way[i - 1], ab = way[i] - way[i - 1];
    const float span = ab.length();
    // The point's projection on the segment as a share of its length, held to the segment's ends.
    // From 0, 0 to 10, 0 the point 4, 3 gives t = 0.4, a distance of 3 and a progress of 4.
    const float t =
        std::clamp(((point - a).x * ab.x + (point - a).y * ab.y) / (span * span), 0.f, 1.f);
    const float d = (point - (a + ab * t)).length();
    if (d < best) {
      best = d;
      along = walked + t * span;
    }
    walked += span;
  }
  return {best, along};
}

// A quarter circle of radius 400, a few pixels a point.
std::vector<Vec2> arc() {
  std::vector<Vec2> way;
  for (int i = 0; i <= 100; ++i) {
    // The angle runs from 0 to a quarter turn, so the way goes from 900, 500 to 500, 900. Its
    // length is 400 * 1.5708, about 628, which the tests below use as its end.
    const float angle = 1.5707963f * i / 100;
    way.push_back(Vec2{500, 500} + Vec2{std::cos(angle), std::sin(angle)} * 400.0f);
  }
  return way;
}

TEST(TraceGeneratorTest, ATraceStraysNoFurtherThanItsJitterAndMovesAtAChangingPace) {
  TraceGenerator generator(3);
  const std::vector<Vec2> way = arc();
  for (const float jitter : {15.0f, 25.0f}) {
    TraceGenerator::Options options;
    options.jitter = jitter;
    float most = 0, fastest = 0, slowest = 1e9f;
    for (int t = 0; t < 20; ++t) {
      const TraceGenerator::Trace trace = generator.line(way, options);
      ASSERT_GE(trace.points.size(), 2u);
      // Across the way; past its ends the finger also overshoots along it.
      for (const Vec2& p : trace.points) {
        const auto [off, along] = nearest(way, p);
        // A point beyond either end projects onto the end itself, at 0 or just over 628, and is
        // left out here because its distance includes the overshoot.
        if (along > 0 && along < 628) most = std::max(most, off);
      }
      // The last step is left out, so a short one at the end cannot pass for a slow pace.
      for (size_t i = 1; i + 1 < trace.points.size(); ++i) {
        const float step = (trace.points[i] - trace.points[i - 1]).length();
        fastest = std::max(fastest, step);
        slowest = std::min(slowest, step);
      }
      // From about the start to about the end.
      EXPECT_LE(nearest(way, trace.points.front()).second, jitter + 0.5f);
      // With a jitter of 15 the trace must reach at least 612.5 of the 628.
      EXPECT_GE(nearest(way, trace.points.back()).second, 628 - jitter - 0.5f);
    }
    // The upper bound keeps the jitter's promise; the lower one shows that the jitter is really
    // used, as a trace exactly on the way would pass the first alone.
    EXPECT_LE(most, jitter + 0.5f);
    EXPECT_GT(most, jitter * 0.6f);
    EXPECT_GT(fastest, 3 * slowest);
  }
}

TEST(TraceGeneratorTest, DisplacedBackwardsAndTappedTraces) {
  TraceGenerator generator(5);
  const std::vector<Vec2> way = arc();
  TraceGenerator::Options off;
  off.displacement = 100;
  // Without jitter the displacement is all that moves the points, so the shift at the first point
  // must be the shift at the last: the way is moved whole, not bent or turned.
  off.jitter = 0;
  const TraceGenerator::Trace moved = generator.line(way, off);
  const Vec2 shift = moved.points.front() - way.front();
  EXPECT_GE(shift.length(), 100);
  EXPECT_NEAR((moved.points.back() - way.back() - shift).length(), 0, 1);

  TraceGenerator::Options back;
  back.backwards = true;
  const TraceGenerator::Trace reversed = generator.line(way, back);
  // A reversed trace starts near the way's end and ends near its start; the tolerance leaves room
  // for the default jitter.
  EXPECT_LT((reversed.points.front() - way.back()).length(), 20);
  EXPECT_LT((reversed.points.back() - way.front()).length(), 20);

  for (int t = 0; t < 20; ++t) {
    const TraceGenerator::Trace tap = generator.tap({300, 300}, {});
    ASSERT_EQ(tap.points.size(), 1u);
    EXPECT_LE(std::abs(tap.points[0].x - 300), 15);
    EXPECT_LE(std::abs(tap.points[0].y - 300), 15);
  }
}

// The generated traces through the real exercises, on a fixed sample: every
// letter, each in one of its six forms, traced twice over.
TEST(TraceTrialsTest, TheExercisesTakeAChildsTracesAndRefuseTracesOffOrAgainstTheStroke) {
  // The echo is silenced for the run and switched back on before the first expectation, so a
  // failing check cannot leave it off for later tests.
  engine::Log::setEcho(false);
  TraceTrials::Options options;
  options.seed = 11;
  // Picks one form for each letter by the remainder: letter 0 takes form 0, letter 7 form 1. The
  // 28 letters thus give 28 forms, with all six kinds among them.
  options.which = [](size_t letter, int form) { return static_cast<int>(letter % 6) == form; };
  const TraceTrials::Results r = TraceTrials::run(options);
  engine::Log::setEcho(true);
  std::string misjudged;
  for (const std::string& line : r.misjudged) misjudged += line + "\n";
  EXPECT_EQ(r.forms, 28);
  // The numbers tried are checked as well, because a share of a handful of traces, or none
  // accepted out of none tried, would prove nothing.
  EXPECT_GT(r.jitter15.tried, 80);
  EXPECT_GE(r.jitter15.share(), TraceTrials::kLeast15) << misjudged;
  EXPECT_GE(r.jitter25.share(), TraceTrials::kLeast25) << misjudged;
  EXPECT_GT(r.displaced.tried, 160);
  EXPECT_EQ(r.displaced.accepted, 0) << misjudged;
  EXPECT_GT(r.backwards.tried, 100);
  EXPECT_EQ(r.backwards.accepted, 0) << misjudged;
  std::printf(
      "[ traces   ] taken: %.1f %% at 15 px, %.1f %% at 25 px, %d of %d displaced, %d of %d "
      "backwards\n",
      100 * r.jitter15.share(), 100 * r.jitter25.share(), r.displaced.accepted, r.displaced.tried,
      r.backwards.accepted, r.backwards.tried);
}

}  // namespace
