/*
 * Checks the letter table from both ends: the shipped file is loaded and compared with the
 * expected letters, readings and marks, and small tables built in memory are parsed to see which
 * faults are refused. The built tables start from one valid letter, kBa, which replaced() alters
 * in one place and tableWith() wraps into a whole document. Refusal means a LetterTableError whose
 * message names the source and the exact field.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/reading/LetterTable.h"
#include "support/core/Program.h"

namespace {

using T = Huruf::TandaBaca;

TEST(LetterTableTest, ShippedTableHasTheTwentyEightLettersInTheStandardOrder) {
  const LetterTable table = LetterTable::load(LetterTable::defaultPath());
  // Stops the test on a wrong count, since the checks below index the letters directly.
  ASSERT_EQ(table.letters.size(), 28u);
  // In a u32string each element is one code point, so order[i] is a whole letter and can be
  // compared with huruf.
  const std::u32string order = U"ابتثجحخدذرزسشصضطظعغفقكلمنهوي";
  for (size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(table.letters[i].huruf, order[i]) << "letter " << i;
  // The two that never take sukun.
  for (size_t i = 0; i < table.letters.size(); ++i)
    EXPECT_EQ(table.letters[i].readings.tanpaSukun,
              table.letters[i].name == "alif" || table.letters[i].name == "wau")
        << table.letters[i].name;

  // Index 1 is ba in the order above. Its seven readings all differ, so a mark mapped to the wrong
  // field shows up, and the value 7 falls through to an empty string.
  const HurufCollection& ba = table.letters[1].readings;
  EXPECT_EQ(ba.latinFor(T::FATAH), "ba");
  EXPECT_EQ(ba.latinFor(T::KASRAH), "bi");
  EXPECT_EQ(ba.latinFor(T::DOMMAH), "bu");
  EXPECT_EQ(ba.latinFor(T::FATAHTAIN), "ban");
  EXPECT_EQ(ba.latinFor(T::KASRAHTAIN), "bin");
  EXPECT_EQ(ba.latinFor(T::DOMMAHTAIN), "bun");
  EXPECT_EQ(ba.latinFor(T::SUKUN), "b");
  EXPECT_EQ(ba.latinFor(static_cast<T>(7)), "");

  EXPECT_EQ(table.markFor(T::FATAH), U'\u064E');
  EXPECT_EQ(table.markFor(T::KASRAH), U'\u0650');
  EXPECT_EQ(table.markFor(T::DOMMAH), U'\u064F');
  EXPECT_EQ(table.markFor(T::FATAHTAIN), U'\u064B');
  EXPECT_EQ(table.markFor(T::KASRAHTAIN), U'\u064D');
  EXPECT_EQ(table.markFor(T::DOMMAHTAIN), U'\u064C');
  EXPECT_EQ(table.markFor(T::SUKUN), U'\u0652');
  EXPECT_EQ(table.tasydid, U'\u0651');
}

// A child reading the Latin tells every letter from every other: ح is ḥa, not
// the ha of ه. Names key the saved progress, so they are unique too.
TEST(LetterTableTest, NoTwoLettersShareAReadingOrAName) {
  const LetterTable table = LetterTable::load(LetterTable::defaultPath());
  for (T mark :
       {T::FATAH, T::KASRAH, T::DOMMAH, T::FATAHTAIN, T::KASRAHTAIN, T::DOMMAHTAIN, T::SUKUN}) {
    // A fresh set for each mark: readings must differ between letters under the same mark, not
    // across marks.
    std::set<std::string> readings;
    for (const LetterTable::Letter& letter : table.letters) {
      const std::string& reading = letter.readings.latinFor(mark);
      if (reading.empty()) continue;  // alif's sukun
      // insert().second is false when the reading is already in the set.
      EXPECT_TRUE(readings.insert(reading).second) << reading << " twice";
    }
  }
  std::set<std::string> names;
  for (const LetterTable::Letter& letter : table.letters)
    EXPECT_TRUE(names.insert(letter.name).second) << letter.name << " twice";
  EXPECT_EQ(table.letters[5].readings.latinFor(T::FATAH), "\u1E25a");  // ḥa
  EXPECT_EQ(table.letters[25].readings.latinFor(T::FATAH), "ha");
}

TEST(LetterTableTest, MissingFileNamesThePath) {
  try {
    LetterTable::load("/nonexistent/letters.json");
    FAIL() << "loaded a missing file";
  } catch (const LetterTableError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/letters.json"), std::string::npos)
        << e.what();
  }
}

// A valid one-letter table with one piece replaced.
std::string tableWith(const std::string& letter, const std::string& marks = "") {
  // Used when marks is empty, so a caller cannot ask for an empty marks object through this
  // function.
  const std::string defaultMarks =
      R"("fatah": "َ", "kasrah": "ِ", "dommah": "ُ", "fatahtain": "ً", "kasrahtain": "ٍ",
         "dommahtain": "ٌ", "sukun": "ْ", "tasydid": "ّ")";
  // The letter text goes in unchecked: "" gives an empty list, and "3" gives an entry that is not
  // an object.
  return R"({"letters": [)" + letter + R"(], "marks": {)" + (marks.empty() ? defaultMarks : marks) +
         "}}";
}

// The cases below search for pieces of this text, spacing included, so changing it means changing
// them too. It has no tanpaSukun, which the parser accepts as optional.
const std::string kBa = R"({"huruf": "ب", "name": "ba", "latinFatah": "ba", "latinKasrah": "bi",
  "latinDommah": "bu", "latinFatahTain": "ban", "latinKasrahTain": "bin", "latinDommahTain": "bun",
  "latinSukun": "b"})";

// Changes the first occurrence only. FROM must occur in the text: otherwise find returns npos and
// replace throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(LetterTableTest, MalformedTablesAreRefusedWithWhereAndWhy) {
  struct Case {
    const char* what;
    std::string text;
    const char* expected;  // part of the message
  };
  // The expected part carries the path to the field, with the entry's index, as in
  // letters[0].latinKasrah. An empty list gets the same message as a value that is no list.
  const Case cases[] = {
      {"not JSON", "{\"letters\": [", "not valid JSON"},
      {"no letters", R"({"marks": {}})", "letters is missing"},
      {"empty list", tableWith(""), "letters is not a list"},
      {"missing reading", tableWith(replaced(kBa, R"("latinKasrah": "bi",)", "")),
       "letters[0].latinKasrah is missing"},
      {"reading of the wrong type", tableWith(replaced(kBa, R"("bu")", "7")),
       "letters[0].latinDommah is not a string"},
      {"empty vowel reading", tableWith(replaced(kBa, R"("ban")", R"("")")),
       "letters[0].latinFatahTain is empty"},
      {"two characters for a letter", tableWith(replaced(kBa, R"("ب")", R"("بت")")),
       "letters[0].huruf is not a single character"},
      {"entry not an object", tableWith("3"), "letters[0] is not an object"},
      {"missing mark", tableWith(kBa, R"("fatah": "َ")"), "marks.kasrah is missing"},
      {"no-sukun flag not a flag",
       tableWith(replaced(kBa, R"("b"})", R"("b", "tanpaSukun": "yes"})")),
       "letters[0].tanpaSukun is not true or false"},
  };
  for (const Case& c : cases) {
    try {
      LetterTable::parse(c.text, "test.json");
      // ADD_FAILURE records the failure and carries on, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const LetterTableError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("test.json"), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(LetterTableTest, EmptySukunReadingIsAllowed) {
  // Unlike the empty fatahtain reading refused above, an empty sukun reading is valid; the shipped
  // alif relies on it.
  const LetterTable table =
      LetterTable::parse(tableWith(replaced(kBa, R"("b"})", R"(""})")), "t.json");
  EXPECT_EQ(table.letters.at(0).readings.latinSukun, "");
}

}  // namespace
