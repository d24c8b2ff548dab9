/*
 * Runs the hijaiyah-strokes program as a user would and judges it by its exit code, its output and
 * the pictures it writes. In these cases 0 means success, 1 that the strokes have a fault or a
 * file cannot be used, and 2 that the arguments make no sense. Faulty strokes are tried on a
 * temporary copy of the shipped folder, so the shipped files stay untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/writing/TracingStrokes.h"
#include "engine/gfx/PngLoader.h"
#include "support/core/Program.h"

using testing_support::runProgram;
using testing_support::TempDir;

namespace {

// The program's arguments travel as one string, so the quotes keep a path with spaces together.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The shipped strokes in a temporary folder, with one file replaced.
std::filesystem::path strokesWith(const TempDir& dir, const std::string& file,
                                  const std::string& text) {
  // The copy comes before the replacement: a plain copy refuses to overwrite an existing file, so
  // writing the new text first would make it fail. The folder lies inside dir, which the caller
  // must keep while the program reads from it.
  const auto folder = dir.path() / "strokes";
  std::filesystem::copy(TracingStrokes::defaultDirectory(), folder);
  dir.file("strokes/" + file, text);
  return folder;
}

// The first run must pass and the second must fail, so a check that accepts or refuses everything
// cannot satisfy both.
TEST(StrokesToolTest, CheckPassesTheShippedStrokesAndNamesAStrokeOffTheGlyph) {
  // Every letter is checked in the tests' own process; here one, through the tool.
  const auto shipped = runProgram("hijaiyah-strokes", "check ba");
  EXPECT_EQ(shipped.exitCode, 0) << shipped.output;
  // No form is named, so all six forms of the letter are checked. Naming one, as the next test
  // does, brings this down to 1.
  EXPECT_NE(shipped.output.find("worst of 6 forms"), std::string::npos) << shipped.output;
  EXPECT_NE(shipped.output.find("all hold"), std::string::npos) << shipped.output;

  TempDir dir;
  // Through the middle of ba's bowl, where there is no ink.
  const auto folder = strokesWith(
      dir, "ba.json",
      R"({"huruf": "ب", "strokes": [{"name": "badan", "points": [[0.93, 0.98], [0.5, 0.75], [0.05, 0.77]]}]})");
  const auto faulty = runProgram("hijaiyah-strokes", "check ba fatah --strokes " + quoted(folder));
  // A fault in the strokes exits with 1, not the 2 of a mistyped command, and the message names
  // the letter, the form and the stroke, counted from 1.
  EXPECT_EQ(faulty.exitCode, 1) << faulty.output;
  EXPECT_NE(faulty.output.find("FAULT ba fatah: a point lies"), std::string::npos) << faulty.output;
  EXPECT_NE(faulty.output.find("off the ink (stroke 1)"), std::string::npos) << faulty.output;
}

TEST(StrokesToolTest, FormsGoByTheFilesNamesOrTheScreensInAnyCase) {
  // The word typed, then how the output must begin. Different spellings lead to the one name the
  // program uses for the form.
  const std::pair<const char*, const char*> words[] = {
      {"dommah", "ba dommah"},       {"Dhommah", "ba dommah"},       {"DHOMMAH", "ba dommah"},
      {"Fathatain", "ba fatahtain"}, {"kasratain", "ba kasrahtain"},
  };
  for (const auto& [word, shown] : words) {
    const auto result = runProgram("hijaiyah-strokes", std::string("check ba ") + word);
    EXPECT_EQ(result.exitCode, 0) << word << "\n" << result.output;
    // Searching backwards from position 0 can match just at the start, so this tests that the
    // output begins with the expected name rather than containing it somewhere.
    EXPECT_EQ(result.output.rfind(shown, 0), 0u) << word << "\n" << result.output;
    EXPECT_NE(result.output.find("worst of 1 forms"), std::string::npos) << result.output;
  }
}

// Pixels in the green of the strokes' start markers, drawn see-through.
int startMarkerPixels(const engine::Texture& picture) {
  // The bytes come four to a pixel, with red, green and blue first. Green must lead red by more
  // than 50 and blue by more than 20, so greys and white never count: 100, 200, 170 does, 255,
  // 255, 255 does not. The sums are made as int, so they cannot wrap at 255.
  int count = 0;
  const uint8_t* bytes = picture.bytes();
  for (int i = 0; i < picture.width() * picture.height(); ++i, bytes += 4)
    count += bytes[1] > bytes[0] + 50 && bytes[1] > bytes[2] + 20 ? 1 : 0;
  return count;
}

TEST(StrokesToolTest, PreviewAndSheetsArePicturesOfTheExercise) {
  TempDir dir;
  const auto preview = dir.path() / "ba.png";
  const auto one =
      runProgram("hijaiyah-strokes", "preview ba kasrah " + quoted(preview) + " --grid");
  // Stops here on failure, since without a picture the loading below would have nothing to read.
  ASSERT_EQ(one.exitCode, 0) << one.output;
  const auto picture = engine::PngLoader::loadTexture(preview.string());
  EXPECT_EQ(picture->width(), 1040);
  EXPECT_EQ(picture->height(), 1300);

  EXPECT_GT(startMarkerPixels(*picture), 0);

  // Every letter: more markers than one form has.
  const auto sheet = dir.path() / "sheet.png";
  const auto made = runProgram("hijaiyah-strokes", "sheet " + quoted(sheet));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  // The sheet is compared with the single preview instead of a fixed count, so the test does not
  // depend on the exact size of a marker.
  EXPECT_GT(startMarkerPixels(*engine::PngLoader::loadTexture(sheet.string())),
            startMarkerPixels(*picture));
}

TEST(StrokesToolTest, BadInputGetsAClearMessage) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string arguments;
    int status;
    std::string message;
  };
  // Wrong arguments expect 2 and files that cannot be read or written expect 1. Both paths in the
  // temporary folder fail because their directories were never made: none does not exist, and
  // neither does the parent of such.png.
  const Case cases[] = {
      {"no verb", "", 2, "no verb given"},
      {"unknown verb", "trace ba", 2, "unknown verb \"trace\""},
      {"unknown letter", "preview zz fatah x.png", 2, "no letter \"zz\" in the letter table"},
      {"unknown form", "check ba sukun", 2, "no form \"sukun\""},
      {"bad scale", "preview ba fatah x.png --scale big", 2, "--scale takes a number from 0.1 to 4, not \"big\""},
      {"missing strokes", "check --strokes " + quoted(dir.path() / "none"), 1,
       "index.json cannot be used: the file cannot be opened"},
      {"unwritable picture", "preview ba fatah " + quoted(dir.path() / "no" / "such.png"), 1,
       "such.png"},
  };
  for (const Case& c : cases) {
    const auto result = runProgram("hijaiyah-strokes", c.arguments);
    EXPECT_EQ(result.exitCode, c.status) << c.name << "\n" << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.name << "\n" << result.output;
  }
}

}  // namespace
