#include <gtest/gtest.h>

#include "TracingRig.h"
#include "support/core/LogCapture.h"

using namespace engine;
using namespace tracing_test;
using testing_support::LogCapture;

namespace {

// The template root that the live exercise was copied from.
std::string formOf(const TracingRig& rig) { return rig.live() ? rig.live()->node().name() : ""; }

TEST(LatihanMenulis2Test, PickingALetterCreatesItsFirstFormInThePaintingArea) {
  TracingRig rig;
  rig.latihan->SetCurrentIndex(3);
  EXPECT_EQ(formOf(rig), "tracing3_0");
  EXPECT_EQ(rig.live()->node().parent(), rig.drawContainer);
  EXPECT_EQ(rig.live()->rect().localPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(rig.latinText->text, latinOf(3, 0));
  EXPECT_TRUE(rig.painting->activeSelf());
  EXPECT_FALSE(rig.picker->activeSelf());
}

TEST(LatihanMenulis2Test, SixCompletionsShowTheSixReadingsAndEndOnThePicker) {
  TracingRig rig;
  rig.latihan->SetCurrentIndex(2);
  for (int form = 0; form < 6; ++form) {
    rig.player->step();
    EXPECT_EQ(rig.latinText->text, latinOf(2, form));
    EXPECT_EQ(formOf(rig), "tracing2_" + std::to_string(form));
    EXPECT_EQ(rig.exercisesAlive(), 1);
    rig.latihan->OnComplete();
  }
  EXPECT_TRUE(rig.picker->activeSelf());
  EXPECT_FALSE(rig.painting->activeSelf());
  EXPECT_EQ(rig.exercisesAlive(), 0);
  rig.player->step();
  EXPECT_EQ(rig.drawContainer->childCount(), 0u);

  // Once more while the picker is up: it stays up, and nothing else happens.
  rig.latihan->OnComplete();
  EXPECT_TRUE(rig.picker->activeSelf());
  EXPECT_EQ(rig.exercisesAlive(), 0);
}

// The form the child picked comes first, then the rest in the marks' order.
TEST(LatihanMenulis2Test, TheFormsStartAtThePickedOneAndGoRound) {
  TracingRig rig;
  rig.latihan->SetCurrentIndex(2, Huruf::TandaBaca::FATAHTAIN);
  for (int form : {3, 4, 5, 0, 1, 2}) {
    rig.player->step();
    EXPECT_EQ(formOf(rig), "tracing2_" + std::to_string(form));
    EXPECT_EQ(rig.latinText->text, latinOf(2, form));
    rig.latihan->OnComplete();
  }
  EXPECT_TRUE(rig.picker->activeSelf());
  EXPECT_EQ(rig.exercisesAlive(), 0);
}

TEST(LatihanMenulis2Test, ResetRestartsTheLiveFormOnly) {
  RigSetup setup;
  setup.letter = {across(0.8f), across(0.2f)};
  TracingRig rig(setup);
  rig.latihan->SetCurrentIndex(1);
  rig.latihan->OnComplete();
  rig.latihan->OnComplete();
  rig.player->stepSeconds(0.6);
  LetterTracing* form2 = rig.live();
  traceStroke(*rig.player, rig.line(0));
  rig.player->stepSeconds(0.1);
  ASSERT_TRUE(rig.line(1).IsActive());

  rig.latihan->Reset();
  EXPECT_EQ(rig.live(), form2);
  EXPECT_EQ(formOf(rig), "tracing1_2");
  EXPECT_EQ(rig.latinText->text, latinOf(1, 2));
  EXPECT_TRUE(rig.line(0).IsActive());
  EXPECT_FALSE(rig.line(1).IsActive());
  EXPECT_EQ(rig.paintAt(receptorAt(rig.line(0), 2)), Color::white());
}

TEST(LatihanMenulis2Test, PickingAnotherLetterReplacesTheLiveExercise) {
  TracingRig rig;
  rig.latihan->SetCurrentIndex(0);
  rig.latihan->OnComplete();
  rig.latihan->SetCurrentIndex(3);
  EXPECT_EQ(formOf(rig), "tracing3_0");
  EXPECT_EQ(rig.latinText->text, latinOf(3, 0));
  EXPECT_EQ(rig.exercisesAlive(), 1);
}

TEST(LatihanMenulis2Test, ALetterWithoutExercisesKeepsThePickerUpWithAnError) {
  RigSetup setup;
  setup.untraceable = {2};
  TracingRig rig(setup);
  EXPECT_FALSE(rig.latihan->CanTrace(2));
  EXPECT_TRUE(rig.latihan->CanTrace(1));
  for (int index : {2, -1, 4}) {
    LogCapture log;
    rig.latihan->SetCurrentIndex(index);
    EXPECT_EQ(log.count(LogType::Error), 1) << index;
    EXPECT_TRUE(rig.picker->activeSelf());
    EXPECT_EQ(rig.exercisesAlive(), 0);
  }
}

TEST(LatihanMenulis2Test, ResetWithoutAnExerciseDoesNothing) {
  TracingRig rig;
  LogCapture log;
  rig.latihan->Reset();
  rig.player->step();
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
