/*
 * Runs panels through simulated frames and checks how the facade on a panel starts, queues, stops
 * and wires up its slide, bounce, move, fade and flip components. A test builds a canvas through
 * play(), looks the facade up by path, issues calls and advances time with frames(), so exact
 * frame counts are part of what is asserted. An immediate call needs no other panel, while a
 * queued one names a leader and waits until that leader has been seen playing and then idle.
 * Transparency is checked alongside, because enabling, waiting and starting each affect it by
 * their own rules. Two parameterized suites run one body over tables of operations, and the other
 * tests cover chains, dropped calls, destroyed panels and authoring commands.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PanelRig.h"
#include "app/anim/CanvasAnimation.h"
#include "support/core/LogCapture.h"

namespace anim_test {
namespace {

using Lumovara::BounceAnimation;
using Lumovara::CanvasAnimation;
using Lumovara::FlipAnimation;
using Lumovara::MoveAnimation;
using Lumovara::SlideAnimation;
using Direction = FlipAnimation::FlipDirection;

// A panel with a facade and every animation component.
CanvasAnimation& fullPanel(engine::Node& canvas, const std::string& name,
                           engine::Vec2 position = {0, 0}) {
  return animated<SlideAnimation, BounceAnimation, MoveAnimation, FadeAnimation, FlipAnimation>(
      canvas, name, {600, 400}, position);
}

// Looks facades up by path on each call instead of storing references, so a test that calls play()
// again does not hold on to a panel from the earlier canvas.
class CanvasAnimationTest : public PanelRig {
 protected:
  // Panels "leader" and "follower", both with every component.
  void playPair() {
    play([](engine::Node& canvas) {
      fullPanel(canvas, "leader");
      fullPanel(canvas, "follower");
    });
  }
  CanvasAnimation& facade(const std::string& name) const {
    return component<CanvasAnimation>("Canvas/" + name);
  }
  CanvasAnimation& leader() const { return facade("leader"); }
  CanvasAnimation& follower() const { return facade("follower"); }
  float alpha(const std::string& name) const { return alphaOf(node("Canvas/" + name)); }
};

// The placement is set while the canvas is being built, so it is what the facade takes as the
// panel's rest. The test then spoils the placement twice and has it brought back, once by a stop
// and once by a move.
TEST_F(CanvasAnimationTest, CreationRecordsTheRestingPlacementAndAddsOneGroup) {
  play([](engine::Node& canvas) {
    CanvasAnimation& f = fullPanel(canvas, "panel", {100, 50});
    f.rect().localScale = {2, 3, 1};
    f.rect().localEulerAngles = {20, 10, 5};
  });
  engine::Node& p = node("Canvas/panel");
  EXPECT_EQ(p.getComponents<engine::CanvasGroup>().size(), 1u);
  CanvasAnimation& f = facade("panel");
  EXPECT_EQ(f.slideAnimation.get(), p.getComponent<SlideAnimation>());
  EXPECT_EQ(f.fadeAnimation.get(), p.getComponent<FadeAnimation>());

  // Position, scale and rotation are all displaced, so that each has to be restored by the stop
  // and cannot pass by having stayed put. The restore covers x and y: a scale of {2, 3, 1} comes
  // back as {2, 3, 0} and angles of {20, 10, 5} as {20, 10, 0}.
  p.rect().anchoredPosition = {-300, -300};
  p.rect().localScale = {0.1f, 0.1f, 0.1f};
  p.rect().localEulerAngles = {45, 45, 45};
  f.stopAnimation();
  EXPECT_EQ(p.rect().anchoredPosition, (engine::Vec2{100, 50}));
  EXPECT_EQ(p.rect().localScale, (engine::Vec3{2, 3, 0}));
  EXPECT_EQ(p.rect().localEulerAngles, (engine::Vec3{20, 10, 0}));

  // Unlike the stop, which restores the position at once, moveToDefault() animates, so a full
  // second has to pass before the position is compared.
  p.rect().anchoredPosition = {0, 0};
  f.moveToDefault();
  frames(fps());
  EXPECT_EQ(p.rect().anchoredPosition, (engine::Vec2{100, 50}));
}

// Of the two flags, disableTransparent decides whether enabling sets the alpha to 0 or leaves it
// alone, and keepTransparent decides whether the panel turns opaque one second later. With neither
// flag set, an alpha of 0.4 drops to 0 at once and becomes 1 after a second.
TEST_F(CanvasAnimationTest, EnablingThePanelFollowsItsTransparencyFlags) {
  struct Case {
    bool disableTransparent, keepTransparent;
    float atOnce, afterASecond;
  };
  const Case cases[] = {
      {false, false, 0, 1}, {false, true, 0, 0}, {true, false, 0.4f, 1}, {true, true, 0.4f, 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "disable " << c.disableTransparent << ", keep " << c.keepTransparent);
    play([&](engine::Node& canvas) {
      CanvasAnimation& f = fullPanel(canvas, "panel");
      f.disableTransparent = c.disableTransparent;
      f.keepTransparent = c.keepTransparent;
      // The panel starts inactive so that the enabling under test happens at a known frame, after
      // the flags and the alpha have been set.
      f.node().setActive(false);
    });
    engine::Node& p = node("Canvas/panel");
    // A value that is neither 0 nor 1 shows whether enabling overwrote the alpha or left it as it
    // was.
    p.getComponent<engine::CanvasGroup>()->alpha = 0.4f;
    p.setActive(true);
    EXPECT_EQ(alpha("panel"), c.atOnce);
    // Stopping one frame short of a second pins the change to an exact frame: nothing may differ
    // at fps() - 1, and the final value must be there one frame later.
    frames(fps() - 1);
    EXPECT_EQ(alpha("panel"), c.atOnce);
    frames(1);
    EXPECT_EQ(alpha("panel"), c.afterASecond);
    // Three more seconds show that the alpha has settled and that no later timer changes it again.
    frames(3 * fps());
    EXPECT_EQ(alpha("panel"), c.afterASecond);
  }
}

// The name serves both as the printed parameter and, through testName(), as part of the generated
// test's name, so names within a table have to differ.
struct Operation {
  const char* name;
  std::function<void(CanvasAnimation&)> call;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type. Without it a failure would print the parameter's raw bytes.
void PrintTo(const Operation& o, std::ostream* os) { *os << o.name; }

// autoFade is not in this table because it breaks both expectations of the suite: it neither turns
// the panel opaque at once nor counts as playing. It has a test of its own below.
const Operation kImmediate[] = {
    {"slideIn", [](CanvasAnimation& f) { f.slideIn(Posisi::KIRI, false); }},
    {"slideOut", [](CanvasAnimation& f) { f.slideOut(Posisi::KIRI); }},
    {"bounceIn", [](CanvasAnimation& f) { f.bounceIn(true, false); }},
    {"bounceOut", [](CanvasAnimation& f) { f.bounceOut(false, false); }},
    {"moveToSet", [](CanvasAnimation& f) { f.moveToSet(); }},
    {"moveToSet distance",
     [](CanvasAnimation& f) {
       f.moveToSet({10, 0});
     }},
    {"moveToDefault", [](CanvasAnimation& f) { f.moveToDefault(); }},
    {"flip", [](CanvasAnimation& f) { f.flip(Direction::FLIP_LEFT); }},
};

class ImmediateOperationTest : public CanvasAnimationTest,
                               public ::testing::WithParamInterface<Operation> {};

// No frame passes between the call and the checks, so the opacity must come from the call itself
// and not from the one-second timer that enabling starts. The assertion of alpha 0 beforehand
// makes the change to 1 meaningful.
TEST_P(ImmediateOperationTest, StartsAtOnceAndTurnsThePanelOpaque) {
  play([](engine::Node& canvas) { fullPanel(canvas, "panel"); });
  ASSERT_EQ(alpha("panel"), 0);
  GetParam().call(facade("panel"));
  EXPECT_EQ(alpha("panel"), 1);
  EXPECT_TRUE(facade("panel").isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Operations, ImmediateOperationTest, ::testing::ValuesIn(kImmediate),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(CanvasAnimationTest, AutoFadeLeavesTheTransparencyToThePulseAndNeverPlays) {
  // keepTransparent holds off the switch to opaque one second after enabling, which leaves the
  // pulse as the source of any change in alpha.
  play([](engine::Node& canvas) { fullPanel(canvas, "panel").keepTransparent = true; });
  component<FadeAnimation>("Canvas/panel").speed = 1;
  facade("panel").autoFade();
  EXPECT_EQ(alpha("panel"), 0);
  // At speed 1 the alpha rises by 1 / fps() a frame, so 30 frames give 30 / 60 = 0.5 at 60 frames
  // a second.
  frames(30);
  EXPECT_NEAR(alpha("panel"), 0.5f, 0.02f);
  EXPECT_FALSE(facade("panel").isPlaying());
  // The stop takes effect on the fade's next step, which is why one frame has to run before the
  // alpha is read.
  facade("panel").stopAnimation();
  frames(1);
  EXPECT_EQ(alpha("panel"), 1) << "a stopped fade leaves the panel opaque";
}

// A row holds the queued call, given the follower first and the leader second, with the alpha
// expected during the wait. The started predicate looks at the component itself, which tells a
// real start apart from a call that is still waiting.
struct QueuedCase {
  const char* name;
  std::function<void(CanvasAnimation&, CanvasAnimation&)> call;
  bool opaqueWhileWaiting;
  std::function<bool(engine::Node&)> started;
};
void PrintTo(const QueuedCase& c, std::ostream* os) { *os << c.name; }

bool sliding(engine::Node& n) { return n.getComponent<SlideAnimation>()->isPlaying(); }
bool bouncing(engine::Node& n) { return n.getComponent<BounceAnimation>()->isPlaying(); }
bool moving(engine::Node& n) { return n.getComponent<MoveAnimation>()->isPlaying(); }
bool flipping(engine::Node& n) { return n.getComponent<FlipAnimation>()->isPlaying(); }
// A fade does not count as playing for the facade, so its start is recognised by the alpha leaving
// 0.
bool fading(engine::Node& n) { return n.getComponent<engine::CanvasGroup>()->alpha > 0; }

// The flag column follows what the panel is about to do. Panels that slide out, bounce out or move
// are opaque while they wait, and those that slide in, bounce in, fade or flip stay transparent
// until they start.
const QueuedCase kQueued[] = {
    {"slideIn", [](auto& f, auto& after) { f.slideIn(Posisi::KANAN, after, false); }, false,
     sliding},
    {"slideOut", [](auto& f, auto& after) { f.slideOut(Posisi::KANAN, after); }, true, sliding},
    {"bounceIn", [](auto& f, auto& after) { f.bounceIn(true, after, false); }, false, bouncing},
    {"bounceOut", [](auto& f, auto& after) { f.bounceOut(true, after, true); }, true, bouncing},
    {"moveToSet", [](auto& f, auto& after) { f.moveToSet(after); }, true, moving},
    {"moveToSet distance",
     [](auto& f, auto& after) {
       f.moveToSet({0, 30}, after);
     },
     true, moving},
    {"moveToDefault", [](auto& f, auto& after) { f.moveToDefault(after); }, true, moving},
    {"autoFade", [](auto& f, auto& after) { f.autoFade(after); }, false, fading},
    {"flip", [](auto& f, auto& after) { f.flip(Direction::FLIP_UP, after); }, false, flipping},
};

class QueuedOperationTest : public CanvasAnimationTest,
                            public ::testing::WithParamInterface<QueuedCase> {};

// The test has two halves. First the leader stays idle for two seconds and the follower must not
// start, since an idle leader that has not yet played does not count as finished. Then the leader
// plays a short slide, and the follower must start exactly one frame after that slide has ended.
TEST_P(QueuedOperationTest, WaitsForItsLeaderToPlayAndFinish) {
  const QueuedCase& c = GetParam();
  playPair();
  component<FadeAnimation>("Canvas/follower").speed = 1;
  engine::Node& f = node("Canvas/follower");
  c.call(follower(), leader());
  EXPECT_TRUE(follower().isQueueing());
  EXPECT_EQ(alpha("follower"), c.opaqueWhileWaiting ? 1 : 0);
  // Two seconds go past the point where a panel enabled with neither transparency flag set turns
  // opaque, so this also shows that the wait holds that switch back.
  frames(2 * fps());
  EXPECT_EQ(alpha("follower"), c.opaqueWhileWaiting ? 1 : 0)
      << "a waiting panel that will come in keeps its transparency";
  EXPECT_FALSE(c.started(f)) << "the leader has not played yet";

  // With a duration of 0.5 the slide ends after fps() / 2 frames, the number stepped below. Change
  // the two together.
  component<SlideAnimation>("Canvas/leader").duration = 0.5f;
  leader().slideIn(Posisi::ATAS, false);
  frames(fps() / 2);
  EXPECT_FALSE(leader().isPlaying());
  EXPECT_FALSE(c.started(f)) << "it starts in the frame after the leader is seen idle";
  frames(1);
  EXPECT_TRUE(c.started(f));
  // The queueing flag drops when the call starts, not when its animation ends.
  EXPECT_FALSE(follower().isQueueing());
}

INSTANTIATE_TEST_SUITE_P(Operations, QueuedOperationTest, ::testing::ValuesIn(kQueued),
                         [](const auto& info) { return testName(info.param.name); });

// Each panel waits for the one before it, so title2 acts as a follower and as a leader at once. At
// 60 frames a second title1 arrives at frame 60, title2 starts at 61 and arrives at 121, and
// menuGroup starts at 122.
TEST_F(CanvasAnimationTest, MainMenuChainBringsEachPanelInAfterTheOneBefore) {
  play([](engine::Node& canvas) {
    fullPanel(canvas, "title1");
    fullPanel(canvas, "title2");
    fullPanel(canvas, "menuGroup");
  });
  CanvasAnimation& title1 = facade("title1");
  CanvasAnimation& title2 = facade("title2");
  CanvasAnimation& menuGroup = facade("menuGroup");
  title1.slideIn(Posisi::KANAN, false);
  title2.slideIn(Posisi::KANAN, title1, false);
  menuGroup.slideIn(Posisi::KANAN, title2, false);

  // The frame in which each slide starts, and whether each panel turned
  // opaque in that frame and not before.
  struct Watch {
    CanvasAnimation* panel;
    // A value of -1 means that the slide has not been seen playing yet. The loop keeps the first
    // playing frame and ignores later ones.
    int started = -1;
    bool transparentBefore = true;
    bool opaqueWhenStarted = false;
  };
  Watch watches[] = {{&title2}, {&menuGroup}};
  // Frames are numbered from 1 because the state is read after the step. Four seconds also cover
  // the last slide, which at 60 frames a second ends at frame 182 of 240, so the resting position
  // can be checked after the loop.
  for (int frame = 1; frame <= 4 * fps(); ++frame) {
    player->step();
    for (Watch& w : watches) {
      const bool playing = w.panel->slideAnimation->isPlaying();
      const float a = alphaOf(w.panel->node());
      if (w.started < 0 && playing) {
        w.started = frame;
        w.opaqueWhenStarted = a == 1;
      } else if (w.started < 0 && a != 0) {
        // Alpha above 0 in a frame where the slide is not yet playing means that the panel showed
        // itself too early.
        w.transparentBefore = false;
      }
    }
  }
  EXPECT_EQ(watches[0].started, fps() + 1) << "the frame after title1 has arrived";
  EXPECT_EQ(watches[1].started, 2 * fps() + 2) << "the frame after title2 has arrived";
  for (const Watch& w : watches) {
    EXPECT_TRUE(w.transparentBefore) << w.panel->node().name();
    EXPECT_TRUE(w.opaqueWhenStarted) << w.panel->node().name();
    EXPECT_FALSE(w.panel->isQueueing()) << w.panel->node().name();
  }
  EXPECT_EQ(menuGroup.rect().anchoredPosition, (engine::Vec2{0, 0}));
}

// A leader that finished before the call was queued does not release it, because the wait needs to
// see the leader play first. The second half stops the follower and lets the leader play again,
// which would release a call that was still waiting.
TEST_F(CanvasAnimationTest, ACallQueuedBehindAFinishedPanelNeverRunsAndAStopDropsIt) {
  playPair();
  leader().slideIn(Posisi::ATAS, false);
  // One frame beyond the one-second slide makes sure the leader is idle before the follower queues
  // behind it.
  frames(fps() + 1);
  follower().slideOut(Posisi::BAWAH, leader());
  frames(5 * fps());
  EXPECT_TRUE(follower().isQueueing());
  // The active flag stands for the slide-out here: the panel staying active is taken as the sign
  // that the call has not run.
  EXPECT_TRUE(node("Canvas/follower").activeSelf());

  follower().stopAnimation();
  // isQueueing() can therefore be true with no call waiting, so code that relies on it after a
  // stop cannot take it as proof of a pending call.
  EXPECT_TRUE(follower().isQueueing()) << "a dropped call leaves the flag as it was";
  leader().slideIn(Posisi::ATAS, false);
  frames(3 * fps());
  EXPECT_FALSE(follower().isPlaying());
  EXPECT_TRUE(node("Canvas/follower").activeSelf()) << "the dropped slide-out never ran";
}

TEST_F(CanvasAnimationTest, AQueuedMoveOfAboutZeroUsesTheMovesOwnDistance) {
  struct Case {
    const char* name;
    engine::Vec2 distance;
    engine::Vec2 end;
  };
  const Case cases[] = {{"zero", {0, 0}, {0, -200}},
                        {"below the limit", {0.00001f, 0}, {0, -200}},
                        {"above the limit", {0.001f, 0}, {0.001f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playPair();
    component<MoveAnimation>("Canvas/follower").distance = {0, -200};
    leader().slideIn(Posisi::ATAS, false);
    follower().moveToSet(c.distance, leader());
    // Three seconds cover the leader's one-second slide, the frame before the follower starts and
    // the follower's one-second move.
    frames(3 * fps());
    // The tolerance has to stay well under 0.001, or the last case could not tell its tiny move
    // from no move at all.
    expectNear(node("Canvas/follower").rect().anchoredPosition, c.end, 1e-6f);
  }
}

// The stop is timed from the call that armed it and is not cancelled when that animation finishes.
// At 60 frames a second the slide-in at frame 0 arms a stop for frame 120, and the flip begun at
// frame 90 is still turning when it fires.
TEST_F(CanvasAnimationTest, AForcedStopFiresAfterItsTimeWhateverHasStartedSince) {
  playPair();
  CanvasAnimation& f = follower();
  f.forceStopAnimationAfterSecond = 2;
  f.slideIn(Posisi::KIRI, false);
  frames(fps());
  EXPECT_FALSE(f.isPlaying()) << "a one-second slide is done before the stop";
  f.slideOut(Posisi::BAWAH, leader());  // waits on a leader that never plays
  frames(fps() / 2);
  f.flip(Direction::FLIP_RIGHT);  // arms a second stop, two seconds on
  // This ends one frame before the stop is due: 60 + 30 + 29 = 119 frames since the slide-in.
  frames(fps() / 2 - 1);
  EXPECT_TRUE(f.isPlaying());
  frames(1);
  // Two seconds after the slide-in: the flip is cut and the queued call dropped.
  EXPECT_FALSE(f.isPlaying());
  EXPECT_EQ(f.rect().localEulerAngles, (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(f.rect().anchoredPosition, (engine::Vec2{0, 0}));
  // The leader now plays and finishes, which would let the queued slide-out run if the stop had
  // not dropped it.
  leader().slideIn(Posisi::ATAS, false);
  frames(3 * fps());
  EXPECT_TRUE(f.node().activeSelf()) << "the queued slide-out was dropped";
}

// The leader's move is ended through its slide component and not through the facade. The leader
// must still read as idle afterwards, or a follower queued behind it would wait on a move that has
// already ended.
TEST_F(CanvasAnimationTest, AMoveCutByAnotherStopLetsTheCallsQueuedBehindItRun) {
  playPair();
  leader().moveToSet({0, 100});
  follower().slideIn(Posisi::KANAN, leader(), false);
  // The follower has to see the leader playing before the cut, otherwise the leader would not
  // count as having played.
  frames(10);
  component<SlideAnimation>("Canvas/leader").stopAnimation();
  EXPECT_FALSE(leader().isPlaying());
  frames(1);
  EXPECT_TRUE(follower().slideAnimation->isPlaying());
}

// Slide, bounce, flip and fade all overlap here, and one stop has to end them together. The
// playing state and the flip phase clear at once, while the alpha reaches 1 a frame later through
// the fade's own step.
TEST_F(CanvasAnimationTest, StopEndsEveryAnimationButTheMovesOwnFlag) {
  playPair();
  CanvasAnimation& f = follower();
  f.slideIn(Posisi::ATAS, false);
  f.bounceIn(true, true);
  f.flip(Direction::FLIP_DOWN);
  f.autoFade();
  frames(10);
  f.stopAnimation();
  EXPECT_FALSE(f.isPlaying());
  EXPECT_EQ(f.getFlipPhase(), FlipAnimation::FlipPhase::NONE);
  frames(1);
  EXPECT_EQ(alpha("follower"), 1);
}

TEST_F(CanvasAnimationTest, OperationsOnMissingComponentsWarnAndDoNothing) {
  testing_support::LogCapture log;
  play([](engine::Node& canvas) {
    // This panel gets the facade alone, so each operation finds its component missing.
    panel(canvas, "bare").addComponent<CanvasAnimation>();
    fullPanel(canvas, "other");
  });
  CanvasAnimation& bare = facade("bare");
  CanvasAnimation& other = facade("other");
  struct Case {
    const char* operation;
    const char* component;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"slideIn", "SlideAnimation", [&] { bare.slideIn(Posisi::ATAS, false); }},
      {"slideOut", "SlideAnimation", [&] { bare.slideOut(Posisi::ATAS, other); }},
      {"bounceIn", "BounceAnimation", [&] { bare.bounceIn(true, true); }},
      {"bounceOut", "BounceAnimation", [&] { bare.bounceOut(true, other, true); }},
      {"moveToSet", "MoveAnimation",
       [&] {
         bare.moveToSet({1, 1});
       }},
      {"moveToDefault", "MoveAnimation", [&] { bare.moveToDefault(other); }},
      {"autoFade", "FadeAnimation", [&] { bare.autoFade(); }},
      {"flip", "FlipAnimation", [&] { bare.flip(Direction::FLIP_UP, other); }},
      {"getFlipPhase", "FlipAnimation", [&] { bare.getFlipPhase(); }},
  };
  for (const Case& c : cases) {
    // Clearing the log per case ties the single expected warning to the call just made.
    log.lines.clear();
    c.call();
    EXPECT_TRUE(log.contains(std::string(c.operation) + " needs a " + c.component)) << c.operation;
    EXPECT_EQ(log.count(engine::LogType::Warning), 1) << c.operation;
  }
  // The queued forms check for their component before they wait, so a refused call leaves no
  // queueing flag behind.
  EXPECT_FALSE(bare.isQueueing());
  EXPECT_FALSE(bare.isPlaying());
  bare.stopAnimation();
  frames(fps());
  EXPECT_EQ(log.count(engine::LogType::Error) + log.count(engine::LogType::Exception), 0);
}

// Queuing on an inactive panel is refused at the call, with a warning that names the operation,
// and the queueing flag stays false. The call is not kept for when the panel is enabled again.
TEST_F(CanvasAnimationTest, AQueuedCallOnAnInactivePanelWarnsAndDoesNothing) {
  testing_support::LogCapture log;
  playPair();
  node("Canvas/follower").setActive(false);
  follower().slideIn(Posisi::ATAS, leader(), false);
  EXPECT_TRUE(log.contains("the queued slideIn was dropped: the panel is not active"));
  EXPECT_FALSE(follower().isQueueing());
  EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

// What a destroyed leader means depends on whether it was seen playing. Before that its follower's
// call is dropped with a warning, and after that its end counts as a finish and the call runs.
TEST_F(CanvasAnimationTest,
       ALeaderDestroyedBeforeItPlaysDropsTheCallAndOneDestroyedPlayingLetsItRun) {
  testing_support::LogCapture log;
  playPair();
  follower().moveToSet({0, 50}, leader());
  engine::destroy(node("Canvas/leader"));
  frames(2);
  EXPECT_TRUE(
      log.contains("the queued moveToSet was dropped: the panel it waited for was destroyed"));

  play([](engine::Node& canvas) {
    fullPanel(canvas, "leader");
    fullPanel(canvas, "follower");
  });
  leader().slideIn(Posisi::ATAS, false);
  follower().moveToSet({0, 50}, leader());
  // These frames let the waiting follower see the leader play, which is what separates this half
  // from the first.
  frames(5);
  engine::destroy(node("Canvas/leader"));
  frames(1);
  EXPECT_TRUE(follower().moveAnimation->isPlaying()) << "a leader gone while playing has finished";
  EXPECT_EQ(log.count(engine::LogType::Exception), 0);
}

TEST_F(CanvasAnimationTest, AFacadeDestroyedWhileItsCallWaitsLeavesNothingBehind) {
  testing_support::LogCapture log;
  playPair();
  follower().slideOut(Posisi::KIRI, leader());
  // The facade alone is destroyed, and the node keeps its SlideAnimation. A wait that outlived its
  // facade would still have a slide to start, so the panel staying active is a real check.
  engine::destroyImmediate(follower());
  leader().slideIn(Posisi::ATAS, false);
  frames(3 * fps());
  EXPECT_TRUE(node("Canvas/follower").activeSelf());
  EXPECT_EQ(log.count(engine::LogType::Exception) + log.count(engine::LogType::Error), 0);
}

// The facade is added to a panel that is already running, and its commands then add and remove
// components one by one. Each case compares two views that must agree: the facade's own reference
// and what the node actually holds.
TEST_F(CanvasAnimationTest, AuthoringCommandsAddRemoveAndRecordThePanelsRest) {
  play([](engine::Node& canvas) { panel(canvas, "panel", {600, 400}, {70, 80}); });
  engine::Node& p = node("Canvas/panel");
  CanvasAnimation& f = p.addComponent<CanvasAnimation>();
  struct Case {
    const char* name;
    std::function<void()> toggle;
    std::function<bool()> referenced;
    std::function<bool()> present;
  };
  const Case cases[] = {
      {"slide", [&] { f.addOrRemoveSlideAnimation(); }, [&] { return bool(f.slideAnimation); },
       [&] { return p.getComponent<SlideAnimation>() != nullptr; }},
      {"bounce", [&] { f.addOrRemoveBounceAnimation(); }, [&] { return bool(f.bounceAnimation); },
       [&] { return p.getComponent<BounceAnimation>() != nullptr; }},
      {"move", [&] { f.addOrRemoveMoveAnimation(); }, [&] { return bool(f.moveAnimation); },
       [&] { return p.getComponent<MoveAnimation>() != nullptr; }},
      {"fade", [&] { f.addOrRemoveFadeAnimation(); }, [&] { return bool(f.fadeAnimation); },
       [&] { return p.getComponent<FadeAnimation>() != nullptr; }},
      {"flip", [&] { f.addOrRemoveFlipAnimaion(); }, [&] { return bool(f.flipAnimation); },
       [&] { return p.getComponent<FlipAnimation>() != nullptr; }},
  };
  for (const Case& c : cases) {
    c.toggle();
    EXPECT_TRUE(c.present() && c.referenced()) << c.name << " added";
    c.toggle();
    EXPECT_FALSE(c.present() || c.referenced()) << c.name << " removed";
    // The third toggle puts the component back, so that the slide below has something to run and
    // remove() has all five to take away.
    c.toggle();
  }
  // Added after the facade's creation, the slide rests where the panel is.
  f.slideIn(Posisi::ATAS, false);
  frames(fps());
  EXPECT_EQ(p.rect().anchoredPosition, (engine::Vec2{70, 80}));

  f.remove();
  EXPECT_EQ(p.getComponent<CanvasAnimation>(), nullptr);
  // remove() has destroyed the facade that f refers to, so from here on the test may ask the node
  // through present() but must not call referenced(), which reads f.
  for (const Case& c : cases) EXPECT_FALSE(c.present()) << c.name;
  EXPECT_NE(p.getComponent<engine::CanvasGroup>(), nullptr) << "the group stays";
  frames(2);
}

// No player runs here, so no frame can finish a deferred removal: the components must be gone as
// soon as remove() returns.
TEST(CanvasAnimationBuilderTest, AuthoringCommandsWorkOnNodesOutsideAScene) {
  auto panel = engine::Node::create("panel");
  auto& f = panel->addComponent<CanvasAnimation>();
  ASSERT_NE(panel->getComponent<engine::CanvasGroup>(), nullptr);
  f.addOrRemoveBounceAnimation();
  f.addOrRemoveSlideAnimation();
  ASSERT_TRUE(f.bounceAnimation);
  f.remove();
  EXPECT_EQ(panel->getComponent<CanvasAnimation>(), nullptr);
  EXPECT_EQ(panel->getComponent<BounceAnimation>(), nullptr);
  EXPECT_EQ(panel->getComponent<SlideAnimation>(), nullptr);
  EXPECT_EQ(panel->components().size(), 2u) << "the placement and the group";
}

// The copy's references have to point at its own components. If they still pointed at the
// original's, sliding the copy would move the follower instead, which the last two checks tell
// apart.
TEST_F(CanvasAnimationTest, ACopiedPanelsFacadeDrivesTheCopysComponents) {
  playPair();
  engine::Node& copy = engine::instantiate(node("Canvas/follower"), &node("Canvas"));
  CanvasAnimation& f = *copy.getComponent<CanvasAnimation>();
  EXPECT_EQ(f.slideAnimation.get(), copy.getComponent<SlideAnimation>());
  EXPECT_EQ(copy.getComponents<engine::CanvasGroup>().size(), 1u);
  f.slideIn(Posisi::ATAS, false);
  EXPECT_TRUE(copy.getComponent<SlideAnimation>()->isPlaying());
  EXPECT_FALSE(follower().isPlaying());
}

}  // namespace
}  // namespace anim_test
