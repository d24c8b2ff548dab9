/*
 * Checks the reading lesson's buttons, modes and animation chains by tapping and then counting
 * frames until the presenter is idle. Next alternates between revealing the Latin labels of the
 * set on screen and bringing a new set, while a mode button brings a new set in its mode. Tests
 * load the lesson, step once so that it starts, and usually settle, since a Next or mode tap made
 * during a chain is dropped. Chain lengths tell the outcomes apart, because a reveal and a new set
 * last different times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ReadingLessonFixture.h"

namespace reading_test {
namespace {

class ReadingLessonTest : public ReadingLessonFixture {
 protected:
  // A tap, then the chain it starts played to its end.
  void tapAndSettle(const std::string& name) {
    tap(name);
    settle();
  }
  float scaleOf(const Huruf& huruf) const { return huruf.rect().localScale.x; }
  float labelScaleOf(const Huruf& huruf) const { return huruf.latinText->rect().localScale.x; }
};

TEST_F(ReadingLessonTest, StartsInOneLetterModeWithOnlyFatahOn) {
  load();
  player->step();
  EXPECT_EQ(lesson().GetMode(), Mode::SATU_HURUF);
  EXPECT_TRUE(looksOn("satuHurufBtn"));
  EXPECT_TRUE(looksOff("duaHurufBtn"));
  EXPECT_TRUE(looksOff("tigaHurufBtn"));
  EXPECT_TRUE(looksOn("fatahBtn"));
  for (const char* off : {"kasrahBtn", "dommahBtn", "tanwinBtn", "sukunBtn", "tasydidBtn"})
    EXPECT_TRUE(looksOff(off)) << off;
  EXPECT_FALSE(button("sukunBtn").interactable);
  EXPECT_FALSE(button("tasydidBtn").interactable);
  EXPECT_TRUE(container("satuHurufContainer").activeSelf());
  EXPECT_FALSE(container("duaHurufContainer").activeSelf());
  EXPECT_FALSE(container("tigaHurufContainer").activeSelf());

  // Nothing shows for the half second the empty row shrinks, then the letter grows.
  Huruf& satu = view("satuHuruf");
  // With the step above this makes 30 frames, half a second at 60 fps, so the next step is the one
  // in which the letter is filled in.
  player->stepFrames(29);
  EXPECT_EQ(scaleOf(satu), 0);
  EXPECT_TRUE(pages().IsBusy());
  player->step();
  EXPECT_EQ(satu.GetTandaBaca(), T::FATAH);
  EXPECT_FALSE(satu.tasydid->activeSelf());
  // The label already carries its text, the fatah prefix and the letter's number, though its scale
  // is still zero.
  EXPECT_EQ(satu.latinText->text, kMarkPrefix[0] + std::to_string(letterOf(satu.latinText->text)));
  EXPECT_EQ(labelScaleOf(satu), 0);
  EXPECT_NEAR(framesUntilIdle(), 60, 1);
  EXPECT_EQ(scaleOf(satu), 1);

  // Every later letter is plain fatah too.
  for (int set = 0; set < 30; ++set) {
    // The first tap reveals the Latin and the second replaces the letter, so each round checks a
    // new draw.
    tapAndSettle("nextBtn");
    tapAndSettle("nextBtn");
    EXPECT_EQ(satu.GetTandaBaca(), T::FATAH);
    EXPECT_FALSE(satu.tasydid->activeSelf());
  }
}

// How long each request keeps the presenter busy, from the frame of the tap.
TEST_F(ReadingLessonTest, BusyForTheLengthOfEachChain) {
  struct Case {
    const char* what;
    std::vector<std::string> before;  // taps, each played to its end
    std::string tap;
    double seconds;
  };
  // The lengths add up from three parts: each old letter shrinks for 0.5 s, each new one grows for
  // 1 s, and each label grows for 1 s, one after the other. Three to two is 3 * 0.5 + 2 * 1 = 3.5
  // s; a new set of three is 1.5 + 3 = 4.5 s. In the last case the fatah tap makes Next reveal
  // again, so it takes 1 s where a new set would take 1.5 s.
  const Case cases[] = {
      {"new set, one letter", {}, "satuHurufBtn", 1.5},
      {"new set, two letters", {"duaHurufBtn"}, "duaHurufBtn", 3},
      {"new set, three letters", {"tigaHurufBtn"}, "tigaHurufBtn", 4.5},
      {"new set by Next, three letters", {"tigaHurufBtn", "nextBtn"}, "nextBtn", 4.5},
      {"two to one", {"duaHurufBtn"}, "satuHurufBtn", 2},
      {"three to one", {"tigaHurufBtn"}, "satuHurufBtn", 2.5},
      {"one to two", {}, "duaHurufBtn", 2.5},
      {"three to two", {"tigaHurufBtn"}, "duaHurufBtn", 3.5},
      {"one to three", {}, "tigaHurufBtn", 3.5},
      {"two to three", {"duaHurufBtn"}, "tigaHurufBtn", 4},
      {"Latin, one letter", {}, "nextBtn", 1},
      {"Latin, two letters", {"duaHurufBtn"}, "nextBtn", 2},
      {"Latin, three letters", {"tigaHurufBtn"}, "nextBtn", 3},
      {"Latin again after a choice", {"nextBtn", "fatahBtn"}, "nextBtn", 1},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh lesson, so neither the mode nor the Latin phase carries over
    // from the case before.
    load();
    player->step();
    EXPECT_NEAR(framesUntilIdle(), 1.5 * fps(), 1) << "start-up";
    for (const std::string& before : c.before) tapAndSettle(before);
    tap(c.tap);
    EXPECT_TRUE(pages().IsBusy()) << c.what;
    EXPECT_NEAR(framesUntilIdle(), c.seconds * fps(), 1) << c.what;
  }
}

TEST_F(ReadingLessonTest, TwoLettersGrowRightToLeftAndShrinkLeftToRight) {
  load();
  player->step();
  settle();
  Huruf& left = view("duaHuruf0");
  Huruf& right = view("duaHuruf1");
  tap("duaHurufBtn");
  player->stepSeconds(0.5 + 0.5);  // the single letter shrinks, then the right one grows halfway
  EXPECT_GT(scaleOf(right), 0);
  EXPECT_EQ(scaleOf(left), 0);
  // Two seconds after the tap: the right letter was full at 1.5 s and the left one is halfway.
  player->stepSeconds(1);
  EXPECT_EQ(scaleOf(right), 1);
  EXPECT_GT(scaleOf(left), 0);
  settle();

  tap("nextBtn");
  player->stepSeconds(0.5);
  EXPECT_GT(labelScaleOf(right), 0);
  EXPECT_EQ(labelScaleOf(left), 0);
  settle();
  EXPECT_EQ(labelScaleOf(left), 1);

  // Both labels vanish at the tap; the left letter shrinks first.
  tap("nextBtn");
  EXPECT_EQ(labelScaleOf(left), 0);
  EXPECT_EQ(labelScaleOf(right), 0);
  // Each letter shrinks for half a second, so at 0.25 s the left is halfway and the right
  // untouched; at 0.75 s the left is gone and the right is halfway.
  player->stepSeconds(0.25);
  EXPECT_LT(scaleOf(left), 1);
  EXPECT_EQ(scaleOf(right), 1);
  player->stepSeconds(0.5);
  EXPECT_EQ(scaleOf(left), 0);
  EXPECT_LT(scaleOf(right), 1);
}

TEST_F(ReadingLessonTest, NextAndModeTapsDuringAChainAreDropped) {
  load();
  player->step();
  settle();
  tap("tigaHurufBtn");
  // From one letter to three: 0.5 s to shrink the old one and 3 * 1 s to grow the new ones.
  const int chain = static_cast<int>(std::lround(3.5 * fps()));
  int frames = 0;
  // Keeps count of the frames already spent, so that these plus the rest of the chain can be
  // compared with its full length. At 60 fps the count reaches 60 + 6 + 60 + 2 = 128 of 210.
  auto stepFor = [&](double seconds) {
    player->stepSeconds(seconds);
    frames += static_cast<int>(std::lround(seconds * fps()));
  };
  stepFor(1);
  tap("nextBtn");
  tap("satuHurufBtn");
  tap("duaHurufBtn");
  frames += 6;  // three taps of two frames
  stepFor(1);
  tap("nextBtn");
  frames += 2;
  EXPECT_NEAR(frames + framesUntilIdle(), chain, 1)
      << "the chain is neither restarted nor stretched";
  EXPECT_EQ(lesson().GetMode(), Mode::TIGA_HURUF);
  EXPECT_TRUE(looksOn("tigaHurufBtn"));
  EXPECT_TRUE(container("tigaHurufContainer").activeSelf());
  EXPECT_FALSE(container("satuHurufContainer").activeSelf());
  for (const char* name : {"tigaHuruf0", "tigaHuruf1", "tigaHuruf2"})
    EXPECT_EQ(labelScaleOf(view(name)), 0) << name << ": a dropped Next revealed the Latin";

  // Nothing was queued either: the next Next reveals the Latin.
  tap("nextBtn");
  EXPECT_NEAR(framesUntilIdle(), 3 * fps(), 1);
  EXPECT_EQ(labelScaleOf(view("tigaHuruf0")), 1);
}

TEST_F(ReadingLessonTest, ChoiceTapsDuringAChainTakeEffect) {
  load();
  player->step();
  settle();
  tap("duaHurufBtn");
  player->stepSeconds(0.5);
  ASSERT_TRUE(pages().IsBusy());
  // Kasrah has to go on before fatah goes off, since the last vowel on refuses to be turned off.
  tap("kasrahBtn");
  tap("fatahBtn");
  EXPECT_TRUE(looksOn("kasrahBtn"));
  EXPECT_TRUE(looksOff("fatahBtn"));
  settle();
  // Only sets begun after the taps are checked, and a single fatah among them would mean that a
  // choice made during the chain was lost.
  for (int set = 0; set < 20; ++set) {
    tapAndSettle("duaHurufBtn");
    for (const char* name : {"duaHuruf0", "duaHuruf1"})
      EXPECT_EQ(view(name).GetTandaBaca(), T::KASRAH);
  }
}

TEST_F(ReadingLessonTest, LastVowelOnStaysOn) {
  load();
  player->step();
  settle();
  tap("fatahBtn");
  EXPECT_TRUE(looksOn("fatahBtn")) << "the only vowel on cannot be turned off";

  // With two vowels on, fatah may go off. That leaves kasrah alone, so the next tap on it must be
  // refused: the rule protects whichever vowel is last, not fatah in particular.
  tap("kasrahBtn");
  tap("fatahBtn");
  EXPECT_TRUE(looksOff("fatahBtn"));
  tap("kasrahBtn");
  EXPECT_TRUE(looksOn("kasrahBtn")) << "kasrah is now the only vowel on";
  // Index 1 is kasrah. Drawing straight from the lesson needs no animation, so many draws cost no
  // frames.
  for (int draw = 0; draw < 500; ++draw) EXPECT_EQ(lesson().GetRandomizedHuruf().indexTandaBaca, 1);
  tap("fatahBtn");
  EXPECT_TRUE(looksOn("fatahBtn"));
}

TEST_F(ReadingLessonTest, AChoiceTapBringsTheLatinBackBeforeANewSet) {
  load();
  player->step();
  settle();
  Huruf& satu = view("satuHuruf");
  // Kept to prove that the second reveal belongs to the same letter; the length of the chain alone
  // would not show that.
  const std::string shown = satu.latinText->text;
  tap("nextBtn");
  EXPECT_NEAR(framesUntilIdle(), 1 * fps(), 1) << "Latin";
  tap("fatahBtn");  // refused, but the Latin phase starts again
  tap("nextBtn");
  EXPECT_NEAR(framesUntilIdle(), 1 * fps(), 1) << "Latin again";
  EXPECT_EQ(satu.latinText->text, shown) << "no new set";
  EXPECT_EQ(labelScaleOf(satu), 1);
  tap("nextBtn");
  EXPECT_NEAR(framesUntilIdle(), 1.5 * fps(), 1) << "a new set";
  EXPECT_EQ(labelScaleOf(satu), 0);
}

TEST_F(ReadingLessonTest, TheCurrentModeButtonBringsANewSetAndRestartsTheLatinPhase) {
  load();
  player->step();
  settle();
  tapAndSettle("duaHurufBtn");
  tapAndSettle("nextBtn");
  tap("duaHurufBtn");
  // Two letters shrink and two grow: 2 * 0.5 + 2 * 1 = 3 s. The Next after it takes 2 s, which
  // only a reveal does.
  EXPECT_NEAR(framesUntilIdle(), 3 * fps(), 1) << "a new set";
  tap("nextBtn");
  EXPECT_NEAR(framesUntilIdle(), 2 * fps(), 1) << "its Latin, not another set";
}

TEST_F(ReadingLessonTest, OneLetterModeTurnsSukunAndTasydidOffAndTheOthersKeepThem) {
  load();
  player->step();
  settle();
  tapAndSettle("duaHurufBtn");
  EXPECT_TRUE(button("sukunBtn").interactable);
  EXPECT_TRUE(button("tasydidBtn").interactable);
  EXPECT_TRUE(looksOn("duaHurufBtn"));
  EXPECT_TRUE(looksOff("satuHurufBtn"));
  tap("sukunBtn");
  tap("tasydidBtn");
  EXPECT_TRUE(looksOn("sukunBtn"));
  EXPECT_TRUE(looksOn("tasydidBtn"));

  tapAndSettle("tigaHurufBtn");
  EXPECT_TRUE(looksOn("sukunBtn")) << "kept from two letters to three";
  EXPECT_TRUE(looksOn("tasydidBtn"));
  int sukun = 0;
  // Index 3 of a draw is sukun. This is the draw's own numbering, not the position of SUKUN in the
  // TandaBaca enum.
  for (int draw = 0; draw < 1000; ++draw)
    sukun += lesson().GetRandomizedHuruf().indexTandaBaca == 3;
  EXPECT_GT(sukun, 0);

  tap("satuHurufBtn");
  // Checked before settling: both choices go off with the tap itself, not when the chain ends.
  EXPECT_TRUE(looksOff("sukunBtn"));
  EXPECT_TRUE(looksOff("tasydidBtn"));
  EXPECT_FALSE(button("sukunBtn").interactable);
  EXPECT_FALSE(button("tasydidBtn").interactable);
  settle();
  Huruf& satu = view("satuHuruf");
  EXPECT_NE(satu.GetTandaBaca(), T::SUKUN);
  EXPECT_FALSE(satu.tasydid->activeSelf());
  tap("sukunBtn");  // not interactable: nothing happens
  EXPECT_TRUE(looksOff("sukunBtn"));
  // Draws are checked as well as the view, because the view shows a single letter and could miss a
  // rare sukun or tasydid.
  for (int draw = 0; draw < 1000; ++draw) {
    const auto drawn = lesson().GetRandomizedHuruf();
    EXPECT_NE(drawn.indexTandaBaca, 3);
    EXPECT_FALSE(drawn.useTasydid);
  }

  tapAndSettle("duaHurufBtn");
  // Leaving one-letter mode makes the buttons usable again but does not bring the earlier choices
  // back; they have to be tapped anew.
  EXPECT_TRUE(looksOff("sukunBtn")) << "still off after one letter";
  EXPECT_TRUE(button("sukunBtn").interactable);
  EXPECT_TRUE(button("tasydidBtn").interactable);
}

}  // namespace
}  // namespace reading_test
