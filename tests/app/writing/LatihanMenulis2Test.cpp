#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// The cover picture of the live exercise, as bytes.
std::vector<uint8_t> coverOf(const TracingRig& rig) {
  const Texture& cover = *rig.live()->node().find("shapeMask")->getComponent<RawImage>()->texture;
  return {cover.bytes(), cover.bytes() + static_cast<size_t>(cover.width()) * cover.height() * 4};
}

// The next form is made ready while this one is traced, however few frames
// that leaves it: it comes up with the cover a copy made on the spot gets.
TEST(LatihanMenulis2Test, TheFormMadeAheadComesUpAsOneMadeOnTheSpot) {
  TracingRig fresh;
  fresh.latihan->SetCurrentIndex(1, Huruf::TandaBaca::KASRAH);
  fresh.player->step();
  const std::vector<uint8_t> expected = coverOf(fresh);
  for (int frames : {0, 1, 2, 3, 60}) {
    TracingRig rig;
    rig.latihan->SetCurrentIndex(1);
    for (int i = 0; i < frames; ++i) rig.player->step();
    rig.latihan->OnComplete();
    rig.player->step();
    EXPECT_EQ(formOf(rig), "tracing1_1") << frames << " frames";
    EXPECT_EQ(rig.exercisesAlive(), 1);
    EXPECT_EQ(coverOf(rig), expected) << frames << " frames";
  }
}

// The form that gives way takes its canvas and cover with it at once, even
// where something (a frame's recording) still holds them.
TEST(LatihanMenulis2Test, AFormReplacedFreesItsPicturesAtOnce) {
  TracingRig rig;
  rig.latihan->SetCurrentIndex(1);
  rig.player->step();
  const std::shared_ptr<Texture> canvas =
      rig.live()->node().find("canvas")->getComponent<RawImage>()->texture;
  const std::shared_ptr<Texture> cover =
      rig.live()->node().find("shapeMask")->getComponent<RawImage>()->texture;
  ASSERT_GT(canvas->width(), 0);
  ASSERT_GT(cover->width(), 0);
  rig.latihan->OnComplete();
  EXPECT_EQ(canvas->width(), 0);
  EXPECT_EQ(cover->width(), 0);
  EXPECT_EQ(rig.exercisesAlive(), 1);
  EXPECT_GT(rig.canvas().width(), 0) << "the next form's own canvas";
  rig.player->step();  // and a frame with the old pictures' recording goes by
}

// The next form's canvas and cover may be made in the storage the form before
// freed: painted and scribbled over as they were, each comes up as a form
// made on its own does, a blank canvas and its own cover.
TEST(LatihanMenulis2Test, AFormInTheStorageOfTheOneBeforeShowsNothingOfIt) {
  TracingRig rig;
  rig.latihan->SetCurrentIndex(1);
  for (int form = 1; form < 6; ++form) {
    for (int i = 0; i < 40; ++i) rig.player->step();
    rig.canvas().fill(Color::black());
    rig.canvas().apply();
    Texture& oldCover = *rig.live()->node().find("shapeMask")->getComponent<RawImage>()->texture;
    oldCover.fill(Color{0.2f, 0.4f, 0.6f, 0.8f});
    rig.latihan->OnComplete();
    rig.player->step();
    TracingRig fresh;
    fresh.latihan->SetCurrentIndex(1, static_cast<Huruf::TandaBaca>(form));
    fresh.player->step();
    EXPECT_EQ(coverOf(rig), coverOf(fresh)) << "form " << form;
    const Texture& canvas = rig.canvas();
    const std::vector<Color> pixels = canvas.getPixels();
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(),
                            [](const Color& c) { return c == Color::white(); }))
        << "form " << form;
  }
}

// A form made ready for one letter is not shown for another.
TEST(LatihanMenulis2Test, AnotherLetterPickedDropsTheFormMadeAhead) {
  TracingRig rig;
  rig.latihan->SetCurrentIndex(1);
  for (int i = 0; i < 60; ++i) rig.player->step();
  rig.latihan->SetCurrentIndex(2, Huruf::TandaBaca::KASRAH);
  rig.player->step();
  EXPECT_EQ(formOf(rig), "tracing2_1");
  EXPECT_EQ(rig.exercisesAlive(), 1);
}

}  // namespace
