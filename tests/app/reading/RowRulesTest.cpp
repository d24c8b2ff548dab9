#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReadingLessonFixture.h"
#include "app/reading/Utf8Text.h"

namespace reading_test {
namespace {

// Where a row lets a draw show sukun and tasydid, seen on the views over many
// sets. A slow clock keeps the chains short in frames.
class RowRulesTest : public ReadingLessonFixture {
 protected:
  static constexpr int kSets = 400;

  void SetUp() override {
    engine::PlayerOptions slow;
    slow.fps = 10;
    load(testContent(), slow, 77);
    player->step();
    settle();
  }
  // Only kasrah as a vowel, so plain fatah on a view can only be a remapped sukun.
  void chooseKasrahSukunTasydid(const char* modeButton) {
    tap(modeButton);
    settle();
    for (const char* name : {"kasrahBtn", "fatahBtn", "sukunBtn", "tasydidBtn"}) tap(name);
  }
  std::vector<Huruf*> row(const std::string& name, int count) const {
    std::vector<Huruf*> views;
    for (int i = 0; i < count; ++i) views.push_back(&view(name + std::to_string(i)));
    return views;
  }
  void newSet(Mode mode) {
    lesson().SetMode(mode);
    settle();
  }

  // The label is the record's reading of the shown mark, its first character
  // doubled exactly when tasydid is shown.
  static void expectLabelMatches(const Huruf& view, const std::string& where) {
    const std::string& label = view.latinText->text;
    const int letter = letterOf(label);
    ASSERT_GE(letter, 0) << where << ": " << label;
    const std::string reading = testContent().table.at(letter).latinFor(view.GetTandaBaca());
    const bool tasydid = view.tasydid->activeSelf();
    EXPECT_EQ(label, tasydid ? Utf8Text::firstCharacterDoubled(reading) : reading) << where;
  }

  struct Seen {
    int sukun = 0, remappedFatah = 0, tasydid = 0;
  };

  // Plays many sets in MODE and counts, per element, what its view showed;
  // checks every label and that no two neighbours carry sukun.
  std::vector<Seen> playSets(Mode mode, const std::vector<Huruf*>& views) {
    std::vector<Seen> seen(views.size());
    for (int set = 0; set < kSets; ++set) {
      newSet(mode);
      for (size_t i = 0; i < views.size(); ++i) {
        const Huruf& v = *views[i];
        const std::string where = "set " + std::to_string(set) + " element " + std::to_string(i);
        expectLabelMatches(v, where);
        seen[i].sukun += v.GetTandaBaca() == T::SUKUN;
        seen[i].remappedFatah += v.GetTandaBaca() == T::FATAH;
        seen[i].tasydid += v.tasydid->activeSelf();
        if (i >= 1) {
          EXPECT_FALSE(v.GetTandaBaca() == T::SUKUN && views[i - 1]->GetTandaBaca() == T::SUKUN)
              << where;
        }
      }
    }
    return seen;
  }
};

TEST_F(RowRulesTest, ThreeLettersNeverSukunOnNeighboursNorOnTheRightmost) {
  chooseKasrahSukunTasydid("tigaHurufBtn");
  const std::vector<Seen> seen = playSets(Mode::TIGA_HURUF, row("tigaHuruf", 3));
  // The rightmost is read first: never sukun, never tasydid; its sukun draws show plain fatah.
  EXPECT_EQ(seen[2].sukun, 0);
  EXPECT_EQ(seen[2].tasydid, 0);
  EXPECT_GT(seen[2].remappedFatah, kSets / 4);
  // The others do get both, and only the rightmost ever shows fatah.
  for (int i : {0, 1}) {
    EXPECT_GT(seen[i].sukun, kSets / 10) << "element " << i;
    EXPECT_GT(seen[i].tasydid, kSets / 20) << "element " << i;
    EXPECT_EQ(seen[i].remappedFatah, 0) << "element " << i;
  }
  // Element 1 after a sukun takes its vowel draw, so it has sukun less often than element 0.
  EXPECT_LT(seen[1].sukun, seen[0].sukun);
}

TEST_F(RowRulesTest, TwoLettersSukunAndTasydidOnlyOnTheLeft) {
  chooseKasrahSukunTasydid("duaHurufBtn");
  const std::vector<Seen> seen = playSets(Mode::DUA_HURUF, row("duaHuruf", 2));
  EXPECT_GT(seen[0].sukun, kSets / 4);
  EXPECT_GT(seen[0].tasydid, kSets / 20);
  EXPECT_EQ(seen[0].remappedFatah, 0);
  EXPECT_EQ(seen[1].sukun, 0);
  EXPECT_EQ(seen[1].tasydid, 0);
  EXPECT_GT(seen[1].remappedFatah, kSets / 4);
}

TEST_F(RowRulesTest, DoubledReadingsKeepWholeCharacters) {
  chooseKasrahSukunTasydid("duaHurufBtn");
  Huruf& left = view("duaHuruf0");
  int doubled = 0;
  for (int set = 0; set < kSets && doubled < 5; ++set) {
    newSet(Mode::DUA_HURUF);
    if (!left.tasydid->activeSelf()) continue;
    ++doubled;
    EXPECT_EQ(left.GetTandaBaca(), T::KASRAH);
    EXPECT_EQ(left.latinText->text.rfind("íí", 0), 0u) << left.latinText->text;
  }
  EXPECT_EQ(doubled, 5);
}

}  // namespace
}  // namespace reading_test
