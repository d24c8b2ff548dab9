/*
 * Plays the reading lesson frame by frame through button taps and compares the clips a recording
 * sink receives with names built from what the letter views show. The expected clip comes from a
 * view's label, mark and tasydid, so speech is checked against the screen and not against the
 * lesson's own draw. In the reveal test the expectation is gathered while the labels are still
 * hidden, then Next starts the reveal. The other tests cover the speaker button, silent set-ups
 * and a speaker that disappears halfway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../audio/FakeClips.h"
#include "ReadingLessonFixture.h"
#include "app/audio/SyllableSpeaker.h"
#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "support/audio/AudioFixtures.h"
#include "support/core/LogCapture.h"

namespace reading_test {
namespace {

class ReadingLessonSpeechTest : public ReadingLessonFixture {
 protected:
  // The settings are global to the process, so an "app.sound" value left behind by one test would
  // change what later tests hear.
  void TearDown() override { engine::Settings::global().reset(); }

  void tapAndSettle(const std::string& name) {
    tap(name);
    settle();
  }
  // The clip of what a view shows, in the names the build gives its files.
  std::string clipShownBy(const std::string& name) const {
    // The label holds its text even while its scale is zero, so this works before the reveal. The
    // name is the letter's clip, a dash, the mark's name, and "-tasydid" only when that node is
    // active.
    const Huruf& huruf = view(name);
    const int letter = letterOf(huruf.latinText->text);
    return clips.table.letters.at(letter).clip + "-" + Huruf::tandaBacaName(huruf.GetTandaBaca()) +
           (huruf.tasydid->activeSelf() ? "-tasydid" : "");
  }
  // Every mark choice on that MODE allows, and the mode itself.
  void chooseEverything(const std::string& mode) {
    // Order matters: sukun and tasydid cannot be tapped in one-letter mode, so they wait until the
    // mode has changed. The set that the mode tap brings is therefore drawn without them; later
    // sets can have them.
    for (const char* choice : {"kasrahBtn", "dommahBtn", "tanwinBtn"}) tap(choice);
    tapAndSettle(mode);
    if (mode != "satuHurufBtn")
      for (const char* choice : {"sukunBtn", "tasydidBtn"}) tap(choice);
  }

  audio_test::FakeClips clips;
  testing_support::ScopedRecordingSink sink;
};

// Views of each row by element index; the highest index is read first.
const std::vector<std::string> kRows[] = {
    {"satuHuruf"}, {"duaHuruf0", "duaHuruf1"}, {"tigaHuruf0", "tigaHuruf1", "tigaHuruf2"}};
const char* const kModeButtons[] = {"satuHurufBtn", "duaHurufBtn", "tigaHurufBtn"};

TEST_F(ReadingLessonSpeechTest, RevealSaysEachLetterRightToLeftAsItsLabelGrows) {
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(kModeButtons[row]);
    // A fresh lesson for each row, because the mark buttons are toggles: a second tap on kasrah
    // would turn it off again.
    load();
    player->step();
    settle();
    chooseEverything(kModeButtons[row]);
    const std::vector<std::string>& views = kRows[row];
    bool sawTanwin = false, sawSukun = false, sawTasydid = false;
    // The draws are random, so many sets are played to give each kind of mark a chance to turn up
    // for the flags checked after the loop.
    for (int set = 0; set < 40; ++set) {
      std::vector<std::string> expected;
      for (auto name = views.rbegin(); name != views.rend(); ++name) {
        expected.push_back(clipShownBy(*name));
        const T mark = view(*name).GetTandaBaca();
        // Relies on the tanwin marks standing next to each other in the enum, from FATAHTAIN to
        // DOMMAHTAIN.
        sawTanwin |= mark >= T::FATAHTAIN && mark <= T::DOMMAHTAIN;
        sawSukun |= mark == T::SUKUN;
        sawTasydid |= view(*name).tasydid->activeSelf();
      }
      sink->played.clear();
      tap("nextBtn");  // the Latin
      // One second for each letter: a row of three must be idle again after 3 * fps() frames, give
      // or take one.
      EXPECT_NEAR(framesUntilIdle(), static_cast<double>(views.size()) * fps(), 1)
          << "the reveal keeps its length";
      ASSERT_EQ(sink->clips(), expected) << "set " << set;
      // Each as its label starts to grow: one grow after the other.
      for (size_t k = 1; k < sink->played.size(); ++k)
        EXPECT_NEAR(sink->played[k].time - sink->played[0].time, static_cast<double>(k),
                    1.5 / fps());
      tapAndSettle("nextBtn");  // a new set
    }
    EXPECT_TRUE(sawTanwin);
    // Row 0 is one-letter mode, where neither mark can be chosen.
    if (row > 0) {
      EXPECT_TRUE(sawSukun);
      EXPECT_TRUE(sawTasydid);
    }
  }
}

TEST_F(ReadingLessonSpeechTest, SpeakerButtonRepeatsTheLastSyllableOfTheSetOnScreen) {
  load();
  player->step();
  settle();
  engine::Button& speakerBtn = button("speakerBtn");
  EXPECT_FALSE(speakerBtn.interactable) << "nothing has been said yet";
  tapAndSettle("tigaHurufBtn");
  tapAndSettle("nextBtn");
  ASSERT_EQ(sink->played.size(), 3u);
  // Element 0 is read last, so its clip is the one the button must repeat.
  const std::string leftmost = clipShownBy("tigaHuruf0");
  EXPECT_TRUE(speakerBtn.interactable);
  tap("speakerBtn");
  EXPECT_EQ(sink->clips().back(), leftmost);
  EXPECT_EQ(sink->played.size(), 4u);

  // A new set takes the last syllable with the letters it belonged to.
  tap("nextBtn");
  // The button goes dead with the tap itself, before the new set has grown; the count staying at 4
  // also shows that a new set says nothing until its reveal.
  EXPECT_FALSE(speakerBtn.interactable);
  tap("speakerBtn");
  settle();
  EXPECT_EQ(sink->played.size(), 4u);
}

TEST_F(ReadingLessonSpeechTest, NothingIsSaidOrLoggedWithSoundOffOrWithoutADevice) {
  for (const bool soundOff : {true, false}) {
    SCOPED_TRACE(soundOff ? "app.sound off" : "no device");
    // Sound is on in the second pass, so there only the missing device can keep the lesson silent.
    engine::Settings::global().set("app.sound", !soundOff);
    std::unique_ptr<engine::AudioSink> device;
    // setSink hands back the sink it replaces. It is held here and returned below, before its
    // record is read.
    if (!soundOff) device = engine::AudioOutput::global().setSink(nullptr);
    testing_support::LogCapture log;
    load();
    player->step();
    settle();
    tapAndSettle("tigaHurufBtn");
    tapAndSettle("nextBtn");
    tap("speakerBtn");
    // The message is evaluated only when the expectation fails, and then there is a first line to
    // show.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().message;
    EXPECT_EQ(engine::AudioOutput::global().clipsRead(), 0u);
    if (device) engine::AudioOutput::global().setSink(std::move(device));
    EXPECT_TRUE(sink->played.empty());
  }
}

TEST_F(ReadingLessonSpeechTest, ASpeakerDestroyedDuringARevealLeavesTheLessonRunning) {
  testing_support::LogCapture log;
  load();
  player->step();
  settle();
  tapAndSettle("duaHurufBtn");
  tap("nextBtn");
  // The first of two syllables has been said, so the speaker goes while the second is still due.
  ASSERT_EQ(sink->played.size(), 1u);
  engine::destroy(*engine::findObjectOfType<SyllableSpeaker>());
  engine::destroy(node("speakerBtn"));
  // The reveal still takes its two seconds, one per letter, and the count below shows that the
  // second letter passes in silence.
  EXPECT_NEAR(framesUntilIdle(), 2 * fps(), 3);
  EXPECT_EQ(sink->played.size(), 1u);
  // The first Next brings a new set and the second reveals it, which proves that both kinds of
  // chain still run to their end.
  tapAndSettle("nextBtn");
  tapAndSettle("nextBtn");
  EXPECT_EQ(view("duaHuruf0").latinText->rect().localScale.x, 1);
  EXPECT_EQ(log.count(engine::LogType::Exception), 0);
  EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace reading_test
