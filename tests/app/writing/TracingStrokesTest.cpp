/*
 * Checks how a folder of JSON stroke files is loaded and how far the damage of a broken one
 * reaches. Each test but the last writes a small folder of its own, loads it and looks at the
 * errors and at which letters are usable. A bad letter file costs that letter alone, while a bad
 * marks file or index costs all of them. The last test loads the shipped files instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/reading/LetterTable.h"
#include "app/writing/TracingStrokes.h"
#include "support/core/Program.h"

using testing_support::TempDir;

namespace {

// The first three marks have one stroke each and the last three have two, which is what the check
// on marks[3] relies on.
const std::string kMarks = R"({
  "fatah": {"strokes": [{"points": [[0.9, 0.8], [0.1, 0.2]]}]},
  "kasrah": {"strokes": [{"points": [[0.9, 0.8], [0.1, 0.2]]}]},
  "dommah": {"strokes": [{"points": [[0.5, 0.5]]}]},
  "fatahtain": {"strokes": [{"points": [[0.9, 0.9], [0.1, 0.6]]}, {"points": [[0.9, 0.4], [0.1, 0.1]]}]},
  "kasrahtain": {"strokes": [{"points": [[0.9, 0.9], [0.1, 0.6]]}, {"points": [[0.9, 0.4], [0.1, 0.1]]}]},
  "dommahtain": {"strokes": [{"points": [[0.5, 0.5]]}, {"points": [[0.2, 0.2]]}]}
})";

// A named body of three points, then a dot: a stroke with a single point is valid.
const std::string kBa = R"({"huruf": "ب", "strokes": [
  {"name": "badan", "points": [[0.9, 0.9], [0.5, 0.4], [0.1, 0.7]]},
  {"name": "titik", "points": [[0.5, 0.1]]}]})";

const std::string kIndex = R"({"marks": "marks.json", "letters": [
  {"huruf": "ا", "file": "alif.json"}, {"huruf": "ب", "file": "ba.json"}]})";

const std::string kAlif = R"({"huruf": "ا", "strokes": [{"points": [[0.5, 0.95], [0.5, 0.05]]}]})";

// In Folder().load() the folder is destroyed at the end of the statement, so the strokes returned
// must not need its files any more.
struct Folder {
  TempDir dir;
  Folder(const std::string& ba = kBa, const std::string& marks = kMarks,
         const std::string& index = kIndex) {
    dir.file("index.json", index);
    dir.file("marks.json", marks);
    dir.file("alif.json", kAlif);
    // The index still lists ba.json when it is not written, so the load meets a missing file.
    if (!ba.empty()) dir.file("ba.json", ba);
  }
  TracingStrokes load() const { return TracingStrokes::load(dir.path().string()); }
};

TEST(TracingStrokesTest, ReadsLettersAndMarksInWritingOrder) {
  const TracingStrokes strokes = Folder().load();
  EXPECT_TRUE(strokes.errors.empty());
  ASSERT_TRUE(strokes.usable(U'ب'));
  const TracingStrokeList& ba = *strokes.lettersFor(U'ب');
  ASSERT_EQ(ba.size(), 2u);
  EXPECT_EQ(ba[0].name, "badan");
  EXPECT_EQ(ba[0].points.size(), 3u);
  EXPECT_EQ(ba[0].points[1], (engine::Vec2{0.5f, 0.4f}));
  EXPECT_EQ(ba[1].points.size(), 1u);
  EXPECT_EQ(strokes.marks[3].size(), 2u);
  // The index lists only alif and ba, so a letter it leaves out is simply not usable and adds no
  // error.
  EXPECT_FALSE(strokes.usable(U'ت'));
}

// What a broken letter file gives: its letter drops out, the others stay.
TEST(TracingStrokesTest, ABadLetterFileNamesItselfAndItsStroke) {
  struct Case {
    const char* name;
    std::string ba;  // empty: the file is missing
    // Every fragment has to appear in the one error. Strokes and points are counted from 0, so the
    // third point (1.2, 0.5) is reported as point 2, and a stroke's name follows in brackets only
    // if it has one.
    std::vector<std::string> wanted;
  };
  const Case cases[] = {
      {"missing", "", {"ba.json", "cannot be opened"}},
      {"not JSON", "{\"huruf\": \"ب\", \"strokes\": [", {"ba.json", "not valid JSON"}},
      {"no points",
       R"({"huruf": "ب", "strokes": [{"points": [[0.5, 0.5]]}, {"name": "titik", "points": []}]})",
       {"ba.json", "strokes[1] (titik) has no points"}},
      {"outside the box",
       R"({"huruf": "ب", "strokes": [{"name": "badan", "points": [[0.5, 0.5], [0.2, 0.1], [1.2, 0.5]]}]})",
       {"ba.json", "strokes[0] (badan) point 2 (1.2, 0.5) lies outside the unit box"}},
      {"not a pair",
       R"({"huruf": "ب", "strokes": [{"points": [[0.5]]}]})",
       {"ba.json", "strokes[0] point 0", "not a pair of numbers"}},
      {"no strokes", R"({"huruf": "ب", "strokes": []})", {"ba.json", "strokes is not a list"}},
      {"another letter", kAlif, {"ba.json", "huruf is not the letter"}},
  };
  for (const Case& c : cases) {
    const TracingStrokes strokes = Folder(c.ba).load();
    // Exactly one error for each broken file; stopping here also keeps errors[0] below from
    // reading an empty list.
    ASSERT_EQ(strokes.errors.size(), 1u) << c.name;
    for (const std::string& part : c.wanted)
      EXPECT_NE(strokes.errors[0].find(part), std::string::npos)
          << c.name << ": " << strokes.errors[0];
    EXPECT_FALSE(strokes.usable(U'ب')) << c.name;
    EXPECT_TRUE(strokes.usable(U'ا')) << c.name;
  }
}

TEST(TracingStrokesTest, BadMarksOrIndexLeaveNothingTraceable) {
  // The alif and ba files are fine here, yet alif is not usable either: letters depend on the
  // marks as well as on their own strokes.
  const TracingStrokes badMarks = Folder(kBa, R"({"fatah": {"strokes": []}})").load();
  ASSERT_EQ(badMarks.errors.size(), 1u);
  EXPECT_NE(badMarks.errors[0].find("marks.json"), std::string::npos);
  EXPECT_FALSE(badMarks.usable(U'ا'));

  // Valid JSON, but a list where an object is expected.
  const TracingStrokes badIndex = Folder(kBa, kMarks, "[1, 2]").load();
  ASSERT_EQ(badIndex.errors.size(), 1u);
  EXPECT_NE(badIndex.errors[0].find("index.json"), std::string::npos);
  EXPECT_TRUE(badIndex.letters.empty());
}

TEST(TracingStrokesTest, TheShippedStrokesAreUsable) {
  const TracingStrokes strokes = TracingStrokes::load(TracingStrokes::defaultDirectory());
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(strokes.errors.empty()) << strokes.errors.front();
  EXPECT_TRUE(strokes.marksUsable);
  const LetterTable table = LetterTable::load(LetterTable::defaultPath());
  for (const char* name : {"alif", "ba", "jim", "dal"}) {
    const auto letter = table.indexOf(name);
    ASSERT_TRUE(letter) << name;
    EXPECT_TRUE(strokes.usable(table.letters[*letter].huruf)) << name;
  }
}

}  // namespace
