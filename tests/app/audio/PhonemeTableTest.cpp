/*
 * Checks the shipped phoneme table against the shipped letters and against espeak-ng itself, then
 * tries the parser on small tables written in the test. The hand-made tables are put together from
 * JSON pieces by forms(), tableOf() and without(), so that a case can differ from the complete
 * alif-and-ba table in one place. Their text goes through PhonemeTable::parse() and from there to
 * gapsFor(), which compares place by place, or to alignedTo(), which looks letters up. Text that
 * cannot be used has to end in a PhonemeTableError, whose message is then searched for the place
 * and the fault.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "app/audio/PhonemeTable.h"
#include "app/reading/LetterTable.h"
#include "support/core/Program.h"

namespace {

using T = Huruf::TandaBaca;

// The shell exits with 0 only when it finds the command. Both output streams are thrown away, so
// the check leaves nothing in the test log.
bool haveEspeak() { return std::system("command -v espeak-ng > /dev/null 2>&1") == 0; }

TEST(PhonemeTableTest, ShippedTableSaysEveryLetterAndFormAScreenCanShow) {
  const PhonemeTable phonemes = PhonemeTable::load(PhonemeTable::defaultPath());
  const LetterTable letters = LetterTable::load(LetterTable::defaultPath());
  // Joined into one string, so that a failure prints the whole list of gaps, one to a line, and
  // not just their number.
  std::string gaps;
  for (const std::string& gap : phonemes.gapsFor(letters)) gaps += gap + "\n";
  EXPECT_EQ(gaps, "");

  // The index comes from the letter's name, so these checks do not depend on where a letter stands
  // in the table. value() throws for an unknown name, which fails the test at once.
  const auto at = [&](const char* name) { return static_cast<int>(letters.indexOf(name).value()); };
  // Alif is never read with sukun; wau has a sukun reading although the lesson never draws it.
  EXPECT_FALSE(phonemes.clipName({at("alif"), T::SUKUN, false}));
  EXPECT_EQ(phonemes.clipName({at("wau"), T::SUKUN, false}), "wau-sukun");
  EXPECT_EQ(phonemes.clipName({at("ba"), T::KASRAHTAIN, true}), "ba-kasrahtain-tasydid");
  // The clip name is built from the table's clip key, not from the letter's name: the letter
  // "'ain" has an apostrophe and its file name has none.
  EXPECT_EQ(phonemes.clipName({at("'ain"), T::DOMMAH, false}), "ain-dommah");
  // Sukun never comes with tasydid, and there is no letter past the last.
  EXPECT_FALSE(phonemes.clipName({at("ba"), T::SUKUN, true}));
  // Indices start at 0, so the size of the list is the first index past the end. Together with -1
  // below it covers both sides of the valid range.
  EXPECT_FALSE(phonemes.clipName({static_cast<int>(letters.letters.size()), T::FATAH, false}));
  EXPECT_FALSE(phonemes.clipName({-1, T::FATAH, false}));
}

// espeak-ng prints the phonemes it would say; an entry it reads as written has no typo in it.
TEST(PhonemeTableTest, EspeakReadsEveryEntryBackAsWritten) {
  if (!haveEspeak())
    GTEST_SKIP() << "espeak-ng is not installed (scripts/ensure-deps.sh installs it)";
  const PhonemeTable phonemes = PhonemeTable::load(PhonemeTable::defaultPath());
  testing_support::TempDir dir;
  std::string input;
  // The blank line ends each entry as a paragraph of its own, so that espeak-ng prints one line
  // for each. The comparison below counts on that: it pairs lines with entries by order alone.
  for (const auto& entry : phonemes.entries()) input += entry.phonemes + "\n\n";
  const auto file = dir.file("entries.txt", input);

  // With -q nothing is played, and with -x the phoneme names are printed. The voice is the table's
  // own, since phoneme names depend on the voice.
  const std::string command =
      "espeak-ng -v " + phonemes.voice + " -q -x -f '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  // Reads until fread() returns 0, which is when espeak-ng has closed its output. The pipe has to
  // be emptied before pclose(), which waits for the process to end.
  for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, read);
  // pclose() gives the exit status of the command, so a failed run stops here and its partial
  // output is not compared.
  ASSERT_EQ(pclose(pipe), 0) << output;

  std::istringstream lines(output);
  for (const auto& entry : phonemes.entries()) {
    std::string line;
    std::getline(lines, line);
    // espeak-ng puts a space before what it prints. The table's entries have none, so it is cut
    // off before the double brackets are put back for the comparison.
    const std::string said = line.substr(line.find_first_not_of(' '));
    EXPECT_EQ("[[" + said + "]]", entry.phonemes) << entry.clipName;
  }
}

// A letter table of alif and ba, and a phoneme table for it with one piece changed.
const char* const kLetters = R"({"letters": [
  {"huruf": "ا", "name": "alif", "latinFatah": "a", "latinKasrah": "i", "latinDommah": "u",
   "latinFatahTain": "an", "latinKasrahTain": "in", "latinDommahTain": "un", "latinSukun": ""},
  {"huruf": "ب", "name": "ba", "latinFatah": "ba", "latinKasrah": "bi", "latinDommah": "bu",
   "latinFatahTain": "ban", "latinKasrahTain": "bin", "latinDommahTain": "bun", "latinSukun": "b"}],
  "marks": {"fatah": "َ", "kasrah": "ِ", "dommah": "ُ", "fatahtain": "ً", "kasrahtain": "ٍ",
            "dommahtain": "ٌ", "sukun": "ْ", "tasydid": "ّ"}})";

// The six vowel marks of one letter as JSON members, each made of the given start and the mark's
// ending: forms("b") begins with "fatah": "[[b'a]]". There are no braces and no comma at the end,
// so the text fits both in a letter and in its tasydid object.
std::string forms(const std::string& c) {
  return R"("fatah": "[[)" + c + R"('a]]", "kasrah": "[[)" + c + R"('i]]", "dommah": "[[)" + c +
         R"('u]]", "fatahtain": "[[)" + c + R"('an]]", "kasrahtain": "[[)" + c +
         R"('in]]", "dommahtain": "[[)" + c + R"('un]]")";
}
// Has no sukun entry, which fits the empty latinSukun of alif in kLetters: a letter without a
// sukun reading needs none.
const std::string kAlif =
    R"({"huruf": "ا", "clip": "alif", )" + forms("?") + R"(, "tasydid": {)" + forms("?'a?:") + "}}";
const std::string kBa = R"({"huruf": "ب", "clip": "ba", )" + forms("b") +
                        R"(, "sukun": "[[?'ab]]", "tasydid": {)" + forms("?'ab:") + "}}";

// Wraps letter objects, already joined by commas, into a whole table. A test about the voice or
// the speed passes its own head, others keep the valid one.
std::string tableOf(const std::string& letters,
                    const std::string& head = R"("voice": "ar", "speed": 130)") {
  return "{" + head + R"(, "letters": [)" + letters + "]}";
}

// Removes the first occurrence only. A piece that is not found leaves the text complete, so a
// mistyped piece shows up as a case whose expected gap is not reported.
std::string without(std::string text, const std::string& piece) {
  const size_t at = text.find(piece);
  return at == std::string::npos ? text : text.erase(at, piece.size());
}

TEST(PhonemeTableTest, GapsNameEveryLetterAndFormThatCannotBeSaid) {
  const LetterTable letters = LetterTable::parse(kLetters, "letters.json");
  struct Case {
    const char* what;
    std::string table;
    std::vector<std::string> gaps;
  };
  // Places count from 0. When two letters are swapped, each place is reported as holding another
  // letter, but their forms are not gone through. When the lengths differ, the one line about the
  // two counts is the whole report.
  const Case cases[] = {
      {"complete: alif needs no sukun", tableOf(kAlif + "," + kBa), {}},
      {"sukun missing where the letter has a sukun reading",
       tableOf(kAlif + "," + without(kBa, R"("sukun": "[[?'ab]]", )")),
       {"letter 1 (ba) has no entry for sukun"}},
      {"a tasydid form missing",
       tableOf(kAlif + "," + without(kBa, R"(, "kasrahtain": "[[?'ab:'in]]")")),
       {"letter 1 (ba) has no entry for kasrahtain with tasydid"}},
      {"a plain form missing",
       tableOf(without(kAlif, R"("dommah": "[[?'u]]", )") + "," + kBa),
       {"letter 0 (alif) has no entry for dommah"}},
      {"letters out of order",
       tableOf(kBa + "," + kAlif),
       {"letter 0 (alif) is another letter in the phoneme table",
        "letter 1 (ba) is another letter in the phoneme table"}},
      {"a letter short",
       tableOf(kAlif),
       {"the letter table has 2 letters and the phoneme table 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PhonemeTable::parse(c.table, "phonemes.json").gapsFor(letters), c.gaps);
  }
}

// Syllables are found by letter, not by place: a letter missing from the table
// leaves its neighbours their own syllables.
TEST(PhonemeTableTest, AlignedToTheLettersEachFindsItsOwnEntries) {
  const LetterTable letters = LetterTable::parse(kLetters, "letters.json");
  struct Case {
    const char* what;
    std::string table;
    std::vector<std::string> missing;
    std::optional<std::string> alif, ba;  // the clip of each one's fatah
  };
  // In the second case ba comes first in the phoneme table, yet index 0 still has to give
  // alif-fatah, because indices after alignedTo() follow the letter table. In the third, index 0
  // gives no clip at all instead of ba's.
  const Case cases[] = {
      {"in step", tableOf(kAlif + "," + kBa), {}, "alif-fatah", "ba-fatah"},
      {"out of order", tableOf(kBa + "," + kAlif), {}, "alif-fatah", "ba-fatah"},
      {"alif missing", tableOf(kBa), {"alif"}, std::nullopt, "ba-fatah"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> missing;
    const PhonemeTable aligned =
        PhonemeTable::parse(c.table, "phonemes.json").alignedTo(letters, missing);
    EXPECT_EQ(missing, c.missing);
    EXPECT_EQ(aligned.clipName({0, T::FATAH, false}), c.alif);
    EXPECT_EQ(aligned.clipName({1, T::FATAH, false}), c.ba);
    // Swapped letters are a gap before aligning and none after it. Only a letter that is really
    // absent may still be reported by the aligned table.
    EXPECT_EQ(aligned.gapsFor(letters).empty(), c.missing.empty());
  }
}

// espeak-ng's voice and phoneme input of any length the content reader takes
// are checked in a loop: std::regex took a frame of stack for each character.
TEST(PhonemeTableTest, LongEntriesAreCheckedWithoutRunningOutOfStack) {
  const std::string voice(ContentJson::kMaxTextBytes, 'a');
  // The four brackets count towards the limit as well, so 4 is taken off to make the entry exactly
  // as long as the reader allows.
  const std::string say = "[[" + std::string(ContentJson::kMaxTextBytes - 4, 'b') + "]]";
  const PhonemeTable table =
      PhonemeTable::parse(tableOf(R"({"huruf": "ب", "clip": "ba", "fatah": ")" + say + "\"}",
                                  R"("voice": ")" + voice + R"(", "speed": 130)"),
                          "phonemes.json");
  EXPECT_EQ(table.voice.size(), ContentJson::kMaxTextBytes);
  // One step past the limit is a different path: the voice has to be refused for its length, with
  // both the length and the limit in the message.
  try {
    PhonemeTable::parse(
        tableOf(kBa, R"("voice": ")" + std::string(30000, 'a') + R"(", "speed": 130)"),
        "phonemes.json");
    ADD_FAILURE() << "parsed";
  } catch (const PhonemeTableError& e) {
    EXPECT_NE(std::string(e.what()).find("voice is 30000 bytes long, more than the limit of 4096"),
              std::string::npos)
        << e.what();
  }
}

TEST(PhonemeTableTest, UnusableTablesNameThePlaceAndTheFault) {
  struct Case {
    std::string table;
    std::string message;
  };
  // One plain form is enough for a table to parse. Missing forms are a matter for gapsFor(), so
  // the cases below fail for their own fault and not for being incomplete.
  const std::string ba = R"({"huruf": "ب", "clip": "ba", "fatah": "[[b'a]]"})";
  const Case cases[] = {
      {"{oops", "is not valid JSON"},
      {tableOf(ba, R"("speed": 130)"), "is not usable: voice is missing"},
      {tableOf(ba, R"("voice": "ar -w /tmp/x", "speed": 130)"),
       "voice is not an espeak-ng voice name"},
      {tableOf(ba, R"("voice": "ar", "speed": "slow")"),
       "speed is not a whole number of words a minute"},
      {R"({"voice": "ar", "speed": 130, "letters": []})", "letters is not a list of letters"},
      {tableOf(R"({"huruf": "بت", "clip": "ba"})"), "letters[0].huruf is not a single character"},
      {tableOf(R"({"huruf": "ب"})"), "letters[0].clip is missing"},
      {tableOf(R"({"huruf": "ب", "clip": "../ba"})"), "letters[0].clip is not a file name"},
      {tableOf(ba + "," + ba), "letters[1].clip \"ba\" names an earlier letter too"},
      {tableOf(R"({"huruf": "ب", "clip": "ba", "fatah": "بَ"})"),
       "letters[0].fatah is not espeak-ng phoneme input"},
      {tableOf(R"({"huruf": "ب", "clip": "ba", "kasrah": ""})"),
       "letters[0].kasrah is not a non-empty string"},
      {tableOf(R"({"huruf": "ب", "clip": "ba", "kasrahtian": "[[b'in]]"})"),
       "letters[0] has an unknown key \"kasrahtian\""},
      {tableOf(R"({"huruf": "ب", "clip": "ba", "tasydid": {"sukun": "[[?'ab:]]"}})"),
       "letters[0].tasydid.sukun cannot be: sukun never takes tasydid"},
      {tableOf(R"({"huruf": "ب", "clip": "ba", "tasydid": {"fatha": "[[?'ab:a]]"}})"),
       "letters[0].tasydid has an unknown mark \"fatha\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    try {
      PhonemeTable::parse(c.table, "phonemes.json");
      // Reached only if nothing was thrown. It records a failure without leaving the function, so
      // the remaining cases still run.
      ADD_FAILURE() << "parsed";
    } catch (const PhonemeTableError& e) {
      const std::string message = e.what();
      // The shared start ends in "is not" because the wording splits there: "is not valid JSON"
      // for text that does not parse, "is not usable" for a table with a wrong entry.
      EXPECT_NE(message.find("the phoneme table phonemes.json is not"), std::string::npos)
          << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
}

}  // namespace
