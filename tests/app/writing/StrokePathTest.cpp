/*
 * Checks how a StrokePath turns a stroke's points into a line that is walked by distance from its
 * first point. The tests share only the two helpers below; each builds its own path and compares
 * lengths, places and directions with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/writing/StrokePath.h"

using engine::Vec2;

namespace {

float distance(Vec2 a, Vec2 b) { return (b - a).length(); }

// The polyline point nearest to P, as a distance.
float nearest(const StrokePath& path, Vec2 p) {
  // Only the polyline's own points are measured, not the segments between them, so a result near 0
  // needs a sample right at P.
  float best = 1e9f;
  for (Vec2 q : path.polyline()) best = std::min(best, distance(p, q));
  return best;
}

TEST(StrokePathTest, AStraightStrokeIsWalkedByDistanceAndSpacedEvenly) {
  const StrokePath path({{300, 0}, {0, 0}});
  EXPECT_NEAR(path.length(), 300, 1e-3);
  EXPECT_NEAR(path.at(100).x, 200, 1e-3);
  EXPECT_NEAR(path.directionAt(150).x, -1, 1e-4);
  const std::vector<float> stations = path.stations(80);
  ASSERT_EQ(stations.size(), 5u);  // 300 / 80 rounds to 4 gaps of 75
  EXPECT_FLOAT_EQ(stations.front(), 0);
  EXPECT_FLOAT_EQ(stations[1], 75);
  EXPECT_FLOAT_EQ(stations.back(), 300);
}

TEST(StrokePathTest, ACurveRunsSmoothlyThroughEveryPoint) {
  const std::vector<Vec2> points{{0, 0}, {100, 100}, {200, 0}, {300, 100}};
  const StrokePath path(points);
  for (Vec2 p : points) EXPECT_LT(nearest(path, p), 1e-3) << p.x;
  // No kink at a point: the direction turns by little across it.
  const float at = 141.42f;  // about where (100, 100) lies
  const Vec2 before = path.directionAt(at - 10), after = path.directionAt(at + 10);
  // Straight segments would turn 90 degrees here, a dot product of 0; above 0.5 the turn is under
  // 60 degrees.
  EXPECT_GT(before.x * after.x + before.y * after.y, 0.5f);
  EXPECT_GT(path.length(), 3 * 141.42f);
}

TEST(StrokePathTest, APointGivenTwiceIsASharpCorner) {
  const StrokePath path({{0, 100}, {0, 0}, {0, 0}, {100, 0}});
  // 100 down, then 100 right: rounding the corner would change this sum.
  EXPECT_NEAR(path.length(), 200, 1e-2);
  EXPECT_NEAR(path.directionAt(50).y, -1, 1e-4);
  EXPECT_NEAR(path.directionAt(150).x, 1, 1e-4);
  EXPECT_LT(nearest(path, {0, 0}), 1e-3);
}

TEST(StrokePathTest, ASinglePointIsADot) {
  const StrokePath path({{40, 60}});
  EXPECT_EQ(path.length(), 0);
  EXPECT_EQ(path.start(), (Vec2{40, 60}));
  EXPECT_EQ(path.end(), (Vec2{40, 60}));
  EXPECT_EQ(path.stations(80), std::vector<float>{0});
}

}  // namespace
