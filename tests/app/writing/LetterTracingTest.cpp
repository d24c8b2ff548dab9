#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "TracingRig.h"
#include "engine/core/Settings.h"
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

TEST(LetterTracingTest, AStrokeIsFinishedAnywhereInsideItsEndRing) {
  struct Case {
    Vec2 fromEnd;  // where the finger stops; the stroke runs towards -x
    bool finished;
  };
  for (const Case c : {Case{{35, 0}, true}, Case{{0, 38}, true}, Case{{-25, -25}, true},
                       Case{{60, 0}, false}, Case{{0, 55}, false}}) {
    TracingRig rig(strokes({across(0.8f), across(0.2f)}));
    start(rig);
    GuidanceLine& line = rig.line(0);
    traceStroke(*rig.player, line, false, 3);
    rig.player->move(receptorAt(line, 4) + c.fromEnd);
    rig.player->release();
    EXPECT_EQ(rig.line(1).IsActive(), c.finished) << c.fromEnd.x << ", " << c.fromEnd.y;
  }
}

// In one frame, however far: the way between the two points is what counts.
TEST(LetterTracingTest, ASwipeOfAWholeStrokeInOneFrameFinishesIt) {
  TracingRig rig(strokes({across(0.8f), across(0.2f)}));
  start(rig);
  GuidanceLine& line = rig.line(0);
  rig.player->press(receptorAt(line, 0));
  rig.player->move(receptorAt(line, 4));
  EXPECT_TRUE(rig.line(1).IsActive());
  rig.player->release();
  // The paint follows the same way.
  EXPECT_NE(rig.paintAt(receptorAt(line, 2)), Color::white());
}

// Three dots 100 units apart over a body: tapped one by one in order, each in
// a single frame or held a while, or dragged across in one go.
class DotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig = std::make_unique<TracingRig>(strokes(
        {across(0.3f), {"", {{0.75f, 0.75f}}}, {"", {{0.5f, 0.75f}}}, {"", {{0.25f, 0.75f}}}}));
    start(*rig);
    traceStroke(*rig->player, rig->line(0));
    rig->player->stepSeconds(0.1);
  }
  Vec2 dot(int k) const { return receptorAt(rig->line(k), 0); }
  bool done() const { return !rig->line(3).IsActive() && !rig->line(1).IsActive(); }

  std::unique_ptr<TracingRig> rig;
};

TEST_F(DotsTest, TappedEachInOneFrame) {
  LogCapture log;
  for (int k = 1; k <= 3; ++k) {
    EXPECT_TRUE(rig->line(k).IsActive()) << k;
    rig->player->queueInput({InputEvent::Kind::Press, dot(k)});
    rig->player->queueInput({InputEvent::Kind::Release, dot(k)});
    rig->player->step();
  }
  EXPECT_TRUE(log.contains("All Complete!"));
  EXPECT_FALSE(log.contains("Undo"));
}

TEST_F(DotsTest, TappedEachWithAFingerThatRestsAndWobbles) {
  LogCapture log;
  for (int k = 1; k <= 3; ++k) {
    // Near the dot's edge, towards the next one, for a tenth of a second.
    const Vec2 at = dot(k) + Vec2{-20, 12};
    rig->player->press(at);
    for (int frame = 0; frame < 6; ++frame)
      rig->player->move(at + Vec2{frame % 2 ? -8.0f : 8.0f, 0});
    if (k < 3) {
      EXPECT_TRUE(rig->line(k + 1).IsActive()) << "the touch on dot " << k << " ends it alone";
    }
    rig->player->release();
  }
  EXPECT_TRUE(log.contains("All Complete!"));
  EXPECT_FALSE(log.contains("Undo"));
}

TEST_F(DotsTest, DraggedAcrossInOneGo) {
  LogCapture log;
  rig->player->press(dot(1));
  rig->player->move(dot(2));
  rig->player->move(dot(3));
  rig->player->release();
  EXPECT_TRUE(log.contains("All Complete!"));
}

TEST_F(DotsTest, TheWrongDotFirstIsAMissThatPaintsNothing) {
  LogCapture log;
  const Color before = rig->paintAt(dot(2));
  rig->player->tap(dot(2));
  EXPECT_TRUE(rig->line(1).IsActive());
  EXPECT_EQ(linesLogged(log, "Undo"), 1);
  EXPECT_EQ(rig->paintAt(dot(2)), before);
}

// The finger that finishes a stroke may rest on where the next one starts;
// lifting it there is no try at the next stroke, so nothing is undone.
TEST(LetterTracingTest, LiftingAtTheNextStrokesStartIsNoMiss) {
  TracingRig rig(strokes({across(0.8f), {"", {{0.1f, 0.8f}, {0.1f, 0.2f}}}}));
  start(rig);
  LogCapture log;
  traceStroke(*rig.player, rig.line(0), false);
  rig.player->stepFrames(5);
  rig.player->release();
  EXPECT_FALSE(log.contains("Undo"));
  EXPECT_TRUE(rig.line(1).IsActive());
  EXPECT_NE(rig.paintAt(receptorAt(rig.line(0), 2)), Color::white());
}

// Runs frames until DONE holds, for at most SECONDS; whether it came.
bool stepUntil(Player& player, const std::function<bool()>& done, double seconds) {
  for (int frame = Player::framesFor(seconds, 60); frame > 0 && !done(); --frame) player.step();
  return done();
}

// Three tries at a stroke undone on the letter: each sways the start marker,
// and the third shows the stroke again, then the marker beats. Tracing it is
// as it ever was.
TEST(LetterTracingTest, AMissSwaysTheMarkerAndEveryThirdShowsTheStrokeAgain) {
  TracingRig rig;
  start(rig);
  LogCapture log;
  GuidanceLine& line = rig.line(0);
  const Node& pen = *rig.live()->node().find("pen");
  for (int miss = 1; miss <= 3; ++miss) {
    traceStroke(*rig.player, line, true, 2);
    EXPECT_EQ(line.Misses(), miss);
    rig.player->step();
    EXPECT_NE(line.pointerStart->rect().localEulerAngles.z, 0) << miss;
    EXPECT_EQ(pen.activeSelf(), miss == 3) << miss;
    if (miss < 3) rig.player->stepSeconds(0.6);
  }
  const Vec2 middle = receptorAt(line, 2);
  EXPECT_TRUE(stepUntil(
      *rig.player, [&] { return rig.paintAt(middle) != Color::white(); }, 2));
  EXPECT_TRUE(stepUntil(
      *rig.player, [&] { return !pen.activeSelf(); }, 3));
  EXPECT_EQ(rig.paintAt(middle), Color::white());
  EXPECT_TRUE(stepUntil(
      *rig.player, [&] { return line.pointerStart->rect().localScale.x > 1.15f; }, 1));
  EXPECT_FALSE(log.contains("All Complete!"));
  traceStroke(*rig.player, line);
  EXPECT_TRUE(log.contains("All Complete!"));
}

// The finger wants to trace: the stroke being shown gives way, and what the
// finger does counts and stays.
TEST(LetterTracingTest, APressWhileAStrokeIsShownAgainTakesOver) {
  TracingRig rig;
  start(rig);
  GuidanceLine& line = rig.line(0);
  for (int miss = 0; miss < 3; ++miss) traceStroke(*rig.player, line, true, 2);
  rig.player->stepSeconds(0.8);
  ASSERT_TRUE(rig.live()->node().find("pen")->activeSelf());
  LogCapture log;
  traceStroke(*rig.player, line, false);
  EXPECT_TRUE(log.contains("All Complete!"));
  EXPECT_FALSE(rig.live()->node().find("pen")->activeSelf());
  rig.player->release();
}

TEST(LetterTracingTest, ATapOnAButtonBesideTheExerciseIsNoMiss) {
  TracingRig rig;
  start(rig);
  LogCapture log;
  rig.player->tap(rig.buttonCentre);
  EXPECT_TRUE(log.contains("Undo"));
  EXPECT_EQ(rig.line(0).Misses(), 0);
  EXPECT_EQ(rig.line(0).pointerStart->rect().localEulerAngles.z, 0);
}

// With the setting tracing.demo on, a letter's first form shows its strokes
// one by one before the finger's turn.
class DemonstrationTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Settings::global().reset(); }

  static RigSetup twoStrokes(bool demo = true) {
    RigSetup setup = strokes({across(0.8f), across(0.2f)});
    setup.demo = demo;
    return setup;
  }
  const Node& pen(const TracingRig& rig) const { return *rig.live()->node().find("pen"); }
};

TEST_F(DemonstrationTest, ALettersFirstFormShowsEachStrokeThenWaitsForTheFinger) {
  TracingRig rig(twoStrokes());
  rig.latihan->SetCurrentIndex(0);
  rig.player->stepSeconds(0.6);
  EXPECT_FALSE(rig.line(0).IsActive());
  EXPECT_TRUE(pen(rig).activeSelf());
  // Each stroke's markers while the pen is on it, its way painted behind the pen.
  EXPECT_TRUE(rig.line(0).pointerStart->activeSelf());
  EXPECT_FALSE(rig.line(1).pointerStart->activeSelf());
  const Vec2 first = receptorAt(rig.line(0), 2), second = receptorAt(rig.line(1), 2);
  EXPECT_TRUE(stepUntil(
      *rig.player, [&] { return rig.paintAt(first) != Color::white(); }, 2));
  EXPECT_TRUE(stepUntil(
      *rig.player, [&] { return rig.line(1).pointerStart->activeSelf(); }, 2));
  EXPECT_TRUE(stepUntil(
      *rig.player, [&] { return rig.paintAt(second) != Color::white(); }, 2));
  // Then the paint goes and the first stroke is up.
  EXPECT_TRUE(stepUntil(
      *rig.player, [&] { return !pen(rig).activeSelf(); }, 3));
  EXPECT_TRUE(rig.line(0).IsActive());
  EXPECT_FALSE(rig.line(1).IsActive());
  EXPECT_EQ(rig.paintAt(first), Color::white());
  EXPECT_EQ(rig.paintAt(second), Color::white());

  // The next form waits for the finger at once.
  rig.latihan->OnComplete();
  rig.player->step();
  EXPECT_TRUE(rig.line(0).IsActive());
  EXPECT_FALSE(pen(rig).activeSelf());
}

TEST_F(DemonstrationTest, APressStopsItAndTheFingerTracesOn) {
  TracingRig rig(twoStrokes());
  rig.latihan->SetCurrentIndex(0);
  rig.player->stepSeconds(1.2);
  ASSERT_TRUE(pen(rig).activeSelf());
  rig.player->press(receptorAt(rig.line(0), 0));
  EXPECT_FALSE(pen(rig).activeSelf());
  EXPECT_TRUE(rig.line(0).IsActive());
  traceStroke(*rig.player, rig.line(0), true, -1, true);
  EXPECT_TRUE(rig.line(1).IsActive());
  EXPECT_NE(rig.paintAt(receptorAt(rig.line(0), 2)), Color::white());
  EXPECT_EQ(rig.paintAt(receptorAt(rig.line(1), 2)), Color::white());
}

// Contoh, halfway through a form: every stroke is shown again, then the one
// being traced is up; what was traced before stays.
TEST_F(DemonstrationTest, ShownAgainHalfwayItKeepsWhatIsDone) {
  TracingRig rig(twoStrokes(false));
  start(rig);
  ASSERT_TRUE(rig.line(0).IsActive());
  traceStroke(*rig.player, rig.line(0));
  rig.player->stepSeconds(0.1);
  rig.latihan->Demonstrate();
  rig.player->step();
  EXPECT_TRUE(pen(rig).activeSelf());
  EXPECT_FALSE(rig.line(1).IsActive());
  EXPECT_TRUE(stepUntil(
      *rig.player, [&] { return !pen(rig).activeSelf(); }, 8));
  EXPECT_TRUE(rig.line(1).IsActive());
  EXPECT_NE(rig.paintAt(receptorAt(rig.line(0), 2)), Color::white());
  EXPECT_EQ(rig.paintAt(receptorAt(rig.line(1), 2)), Color::white());
}

}  // namespace
