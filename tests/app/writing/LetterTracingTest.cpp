#include <gtest/gtest.h>

#include <vector>

#include "TracingRig.h"
#include "support/core/LogCapture.h"

using namespace engine;
using namespace tracing_test;
using testing_support::LogCapture;

namespace {

// Letter 0's first form, with every marker popped in.
void start(TracingRig& rig) {
  rig.latihan->SetCurrentIndex(0);
  rig.player->stepSeconds(0.6);
}

RigSetup strokes(TracingStrokeList letter) {
  RigSetup setup;
  setup.letter = std::move(letter);
  return setup;
}

const std::vector<bool> kFirstTwo{true, true, false, false, false};

int linesLogged(const LogCapture& log, const std::string& text) {
  int count = 0;
  for (const auto& line : log.lines) count += line.message == text ? 1 : 0;
  return count;
}

TEST(LetterTracingTest, AStrokeStartsWithItsMarkersAndFirstTwoReceptors) {
  TracingRig rig;
  start(rig);
  GuidanceLine& line = rig.line(0);
  EXPECT_TRUE(line.IsActive());
  EXPECT_EQ(line.lines.size(), 5u);
  EXPECT_EQ(shownReceptors(line), kFirstTwo);
  EXPECT_TRUE(line.pointerStart->activeSelf());
  EXPECT_TRUE(line.pointerEnd->activeSelf());
  EXPECT_EQ(line.pointerStart->rect().localScale, Vec3::one());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.star(i)->rect().localScale, (Vec3{0, 0, 0})) << i;
}

TEST(LetterTracingTest, AReceptorOutOfOrderIsIgnored) {
  TracingRig rig;
  start(rig);
  LogCapture log;
  GuidanceLine& line = rig.line(0);
  rig.player->press(receptorAt(line, 1));  // shown, but not the next one
  rig.player->move(receptorAt(line, 1) + Vec2{0, 10});
  EXPECT_FALSE(log.contains("Current Index"));
  EXPECT_EQ(shownReceptors(line), kFirstTwo);
}

TEST(LetterTracingTest, OneDragThroughEveryReceptorFinishesTheStroke) {
  TracingRig rig(strokes({across(0.8f), across(0.2f)}));
  start(rig);
  LogCapture log;
  GuidanceLine& line = rig.line(0);
  rig.player->press(receptorAt(line, 0));
  for (int k = 0; k < 5; ++k) {
    if (k > 0) rig.player->move(receptorAt(line, k));
    EXPECT_TRUE(log.contains("Current Index " + std::to_string(k))) << k;
    // Only the next receptor and the one after it are shown.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(line.lines[i]->node().activeSelf(), k < 4 && (i == k + 1 || i == k + 2))
          << k << " " << i;
  }
  EXPECT_TRUE(log.contains("Save"));
  EXPECT_FALSE(line.IsActive());
  EXPECT_TRUE(rig.line(1).IsActive());
}

TEST(LetterTracingTest, LiftingAfterReceptorTwoUndoesAndRestartsTheStroke) {
  TracingRig rig;
  start(rig);
  LogCapture log;
  GuidanceLine& line = rig.line(0);
  const Vec2 painted = receptorAt(line, 1);
  traceStroke(*rig.player, line, false, 2);
  EXPECT_NE(rig.paintAt(painted), Color::white());
  rig.player->release();
  EXPECT_EQ(rig.paintAt(painted), Color::white());
  EXPECT_EQ(shownReceptors(line), kFirstTwo);
  EXPECT_TRUE(log.contains("Undo"));
  // The stroke starts over: its first receptor counts again.
  LogCapture again;
  rig.player->press(receptorAt(line, 0));
  EXPECT_TRUE(again.contains("Current Index 0"));
}

TEST(LetterTracingTest,
     FinishingTheOnlyStrokeFillsPopsTheStarsAndHandsOverAfterTwoAndAHalfSeconds) {
  TracingRig rig;
  start(rig);
  LogCapture log;
  const Color brush = rig.live()->getComponentInChildren<RawImageDrawer>()->brushColor;
  traceStroke(*rig.player, rig.line(0), false);
  const double touch = rig.player->runtime().time();
  EXPECT_TRUE(log.contains("All Complete!"));
  EXPECT_EQ(rig.canvas().getPixel(0, 0), brush);
  EXPECT_EQ(rig.canvas().getPixel(rig.canvas().width() - 1, rig.canvas().height() - 1), brush);
  rig.player->release();

  // Each star starts when the one before it is up: at 0, 0.5 and 1 s.
  struct Look {
    double at;
    std::vector<bool> growing;
  };
  for (const Look& look : {Look{0.1, {true, false, false}}, Look{0.45, {true, false, false}},
                           Look{0.6, {true, true, false}}, Look{0.95, {true, true, false}},
                           Look{1.1, {true, true, true}}}) {
    while (rig.player->runtime().time() - touch < look.at) rig.player->step();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(rig.star(i)->rect().localScale.x > 0, look.growing[i]) << look.at << " star " << i;
  }
  while (rig.latinText->text == latinOf(0, 0)) rig.player->step();
  EXPECT_NEAR(rig.player->runtime().time() - touch, 2.5, 3.0 / 60);
  EXPECT_EQ(rig.latinText->text, latinOf(0, 1));
}

TEST(LetterTracingTest, FinishingAStrokeWhilePressingGoesOnIntoTheNext) {
  TracingRig rig(strokes({across(0.8f), across(0.5f), across(0.2f)}));
  start(rig);
  const Vec2 first = receptorAt(rig.line(0), 2);
  const Vec2 second = receptorAt(rig.line(1), 1);
  traceStroke(*rig.player, rig.line(0), false);
  ASSERT_TRUE(rig.line(1).IsActive());
  // Without lifting, on into stroke 2 as far as its third receptor.
  traceStroke(*rig.player, rig.line(1), false, 2, true);
  EXPECT_EQ(shownReceptors(rig.line(1)), (std::vector<bool>{false, false, false, true, true}));
  EXPECT_NE(rig.paintAt(second), Color::white());

  // Lifting now undoes stroke 2's paint back to the snapshot taken after stroke 1.
  rig.player->release();
  EXPECT_NE(rig.paintAt(first), Color::white());
  EXPECT_EQ(rig.paintAt(second), Color::white());
  EXPECT_TRUE(rig.line(1).IsActive());
  EXPECT_EQ(shownReceptors(rig.line(1)), kFirstTwo);
}

// Lifting in the frame after the finishing touch, before the stroke's
// snapshot is due, keeps the finished stroke's paint: the next stroke's undo
// would otherwise go back to the canvas from before it.
TEST(LetterTracingTest, LiftingRightAfterTheFinishingTouchKeepsTheStroke) {
  TracingRig rig(strokes({across(0.8f), across(0.2f)}));
  start(rig);
  GuidanceLine& line = rig.line(0);
  traceStroke(*rig.player, line, false, 3);
  rig.player->move(receptorAt(line, 4));
  ASSERT_TRUE(rig.line(1).IsActive());
  rig.player->release();
  for (int k : {0, 2, 4}) EXPECT_NE(rig.paintAt(receptorAt(line, k)), Color::white()) << k;
  rig.player->stepSeconds(0.1);
  traceStroke(*rig.player, rig.line(1), true, 1);
  for (int k : {0, 2, 4}) EXPECT_NE(rig.paintAt(receptorAt(line, k)), Color::white()) << k;
}

TEST(LetterTracingTest, ATapOnAButtonDuringAStrokeUndoesAndRestartsItOnRelease) {
  TracingRig rig(strokes({across(0.8f), across(0.2f)}));
  start(rig);
  const Vec2 kept = receptorAt(rig.line(0), 2);
  traceStroke(*rig.player, rig.line(0));
  rig.player->stepSeconds(0.1);
  // Stroke 2 is under way, its receptor 1 reached.
  traceStroke(*rig.player, rig.line(1), false, 1);
  const Vec2 undone = receptorAt(rig.line(1), 0);
  EXPECT_NE(rig.paintAt(undone), Color::white());
  // The finger slides off onto a button and lifts; then a tap on the button.
  rig.player->move(rig.buttonCentre);
  LogCapture log;
  rig.player->release();
  EXPECT_EQ(linesLogged(log, "Undo"), 1);
  EXPECT_EQ(rig.paintAt(undone), Color::white());
  EXPECT_NE(rig.paintAt(kept), Color::white());
  rig.player->tap(rig.buttonCentre);
  EXPECT_EQ(rig.clicks, 1);
  EXPECT_EQ(linesLogged(log, "Undo"), 2);
  EXPECT_EQ(shownReceptors(rig.line(1)), kFirstTwo);
  EXPECT_NE(rig.paintAt(kept), Color::white());
}

TEST(LetterTracingTest, ResetDuringTheFirstStrokeStartsItAgainOnAWhiteCanvas) {
  TracingRig rig;
  start(rig);
  GuidanceLine& line = rig.line(0);
  traceStroke(*rig.player, line, false, 2);
  rig.latihan->Reset();
  EXPECT_EQ(rig.paintAt(receptorAt(line, 1)), Color::white());
  EXPECT_EQ(shownReceptors(line), kFirstTwo);
  rig.player->release();
  rig.player->stepSeconds(0.6);
  // The markers pop in again and stay.
  EXPECT_TRUE(line.pointerStart->activeSelf());
  EXPECT_EQ(line.pointerStart->rect().localScale, Vec3::one());
  EXPECT_EQ(rig.paintAt(receptorAt(line, 1)), Color::white());
}

// A finished stroke keeps its flag through a reset: lifting in the middle of it
// then saves instead of undoing, and the stroke goes on from where it was.
TEST(LetterTracingTest, AfterAResetAStrokeFinishedBeforeSavesOnRelease) {
  TracingRig rig(strokes({across(0.8f), across(0.2f)}));
  start(rig);
  traceStroke(*rig.player, rig.line(0));
  rig.player->stepSeconds(0.1);
  rig.latihan->Reset();
  rig.player->stepSeconds(0.1);
  LogCapture log;
  traceStroke(*rig.player, rig.line(0), true, 2);
  EXPECT_FALSE(log.contains("Undo"));
  EXPECT_NE(rig.paintAt(receptorAt(rig.line(0), 1)), Color::white());
  EXPECT_EQ(shownReceptors(rig.line(0)), (std::vector<bool>{false, false, false, true, true}));
}

}  // namespace
