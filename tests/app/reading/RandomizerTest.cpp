#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>

#include "ReadingLessonFixture.h"

namespace reading_test {
namespace {

// GetRandomizedHuruf over thousands of seeded draws. The seed is fixed, so the
// tolerances (about four standard deviations) only guard against a wrong rule.
class RandomizerTest : public ReadingLessonFixture {
 protected:
  static constexpr int kDraws = 6000;

  void SetUp() override {
    load(testContent(), {}, 20240611);
    player->step();
    settle();
  }
  // Sukun and tasydid can only be chosen with two or three letters.
  void choose(std::initializer_list<const char*> buttons) {
    tap("duaHurufBtn");
    settle();
    for (const char* name : buttons) tap(name);
  }
};

TEST_F(RandomizerTest, TanwinAboutOneInSix) {
  choose({"tanwinBtn"});
  int tanwin = 0;
  for (int i = 0; i < kDraws; ++i) {
    const auto drawn = lesson().GetRandomizedHuruf();
    EXPECT_EQ(drawn.indexTandaBaca, 0);
    EXPECT_FALSE(drawn.useTasydid);
    tanwin += drawn.useTanwin;
  }
  EXPECT_NEAR(tanwin / double(kDraws), 1.0 / 6, 0.02);
}

TEST_F(RandomizerTest, TasydidAboutOneInSixAndNeverWithSukun) {
  choose({"tasydidBtn", "sukunBtn"});
  int tasydid = 0, vowels = 0;
  for (int i = 0; i < kDraws; ++i) {
    const auto drawn = lesson().GetRandomizedHuruf();
    if (drawn.indexTandaBaca == 3) {
      EXPECT_FALSE(drawn.useTasydid);
      EXPECT_FALSE(drawn.useTanwin);
      continue;
    }
    ++vowels;
    tasydid += drawn.useTasydid;
  }
  EXPECT_NEAR(tasydid / double(vowels), 1.0 / 6, 0.02);
}

// With k vowels on, sukun comes about once in k + 1 draws, never for alif
// (index 0) or wau (index 26); the alternative is always a vowel that is on.
TEST_F(RandomizerTest, SukunAboutOneInKPlusOneExceptForAlifAndWau) {
  struct Case {
    std::initializer_list<const char*> taps;
    std::set<int> vowels;
  };
  const Case cases[] = {
      {{"sukunBtn"}, {0}},
      {{"sukunBtn", "dommahBtn"}, {0, 2}},
      {{"sukunBtn", "kasrahBtn", "dommahBtn"}, {0, 1, 2}},
      {{"sukunBtn", "kasrahBtn", "fatahBtn"}, {1}},
  };
  for (const Case& c : cases) {
    SetUp();
    choose(c.taps);
    const double k = static_cast<double>(c.vowels.size());
    int eligible = 0, sukun = 0;
    std::set<int> letters;
    for (int i = 0; i < kDraws; ++i) {
      const auto drawn = lesson().GetRandomizedHuruf();
      letters.insert(drawn.indexHuruf);
      EXPECT_TRUE(c.vowels.count(drawn.indexTandaBacaAlt)) << drawn.indexTandaBacaAlt;
      if (drawn.indexTandaBaca != 3) {
        EXPECT_TRUE(c.vowels.count(drawn.indexTandaBaca));
      }
      if (drawn.indexHuruf == 0 || drawn.indexHuruf == 26) {
        EXPECT_NE(drawn.indexTandaBaca, 3) << "letter " << drawn.indexHuruf;
        continue;
      }
      ++eligible;
      sukun += drawn.indexTandaBaca == 3;
    }
    EXPECT_EQ(letters.size(), 28u);
    EXPECT_NEAR(sukun / double(eligible), 1 / (k + 1), 0.03) << k << " vowels";
  }
}

TEST_F(RandomizerTest, WithoutSukunEachVowelIsEquallyLikely) {
  choose({"kasrahBtn", "dommahBtn"});
  int count[3] = {};
  for (int i = 0; i < kDraws; ++i) ++count[lesson().GetRandomizedHuruf().indexTandaBaca];
  for (int vowel = 0; vowel < 3; ++vowel)
    EXPECT_NEAR(count[vowel] / double(kDraws), 1.0 / 3, 0.025);
}

// The letters without sukun are the table's to say: a letter put in before wau
// moves wau to index 27 and the rule with it.
TEST_F(RandomizerTest, TheLettersWithoutSukunAreTheOnesTheTableMarks) {
  load(testContent(29, {0, 27}), {}, 20240611);
  player->step();
  settle();
  choose({"sukunBtn"});
  std::set<int> withSukun;
  for (int i = 0; i < kDraws; ++i) {
    const auto drawn = lesson().GetRandomizedHuruf();
    if (drawn.indexTandaBaca == 3) withSukun.insert(drawn.indexHuruf);
  }
  EXPECT_EQ(withSukun.size(), 27u);
  EXPECT_FALSE(withSukun.count(0));
  EXPECT_FALSE(withSukun.count(27));
  EXPECT_TRUE(withSukun.count(26));
}

}  // namespace
}  // namespace reading_test
