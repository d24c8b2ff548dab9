/*
 * Measures the stroke data of each letter form against the font's glyphs and turns every fault
 * found into a test failure. StrokeCheck gets its look and glyphs from the tracing exercise, so
 * the strokes are judged as they are shown there.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/reading/LetterTable.h"
#include "app/scenes/TracingPracticeScene.h"
#include "app/writing/StrokeCheck.h"
#include "app/writing/TracingStrokes.h"

namespace {

// Every form of every letter of the writing table, measured against the
// app's own font at the size the exercise draws it.
TEST(AlphabetStrokesTest, EveryFormOfEveryLetterSitsOnTheFontsGlyphs) {
  const LetterTable table = LetterTable::load(LetterTable::defaultPath());
  const TracingStrokes shipped = TracingStrokes::load(TracingStrokes::defaultDirectory());
  // The message is only evaluated on failure, so front() is not called on an empty list.
  EXPECT_TRUE(shipped.errors.empty()) << shipped.errors.front();
  StrokeCheck check(TracingPracticeScene::exerciseLook());
  const auto verdicts = check.checkAll(table, shipped, [&table](size_t letter) {
    return TracingPracticeScene::exerciseGlyphs(table, letter);
  });

  StrokeCheck::Figures worst;
  size_t forms = 0;
  for (const StrokeCheck::Verdict& v : verdicts) {
    const std::string form = v.form < 0 ? "" : TracingStrokes::markNames()[v.form];
    for (const std::string& fault : v.faults)
      ADD_FAILURE() << v.letter << " " << form << ": " << fault;
    // A negative form marks a verdict tied to no single form: its faults are reported, but it is
    // not counted.
    if (v.form < 0) continue;
    ++forms;
    worst.merge(v.figures);
  }
  EXPECT_EQ(forms, table.letters.size() * TracingStrokes::kMarkCount);
  std::printf("[ strokes  ] worst of %zu forms: %s\n", verdicts.size(),
              StrokeCheck::describe(worst).c_str());
}

}  // namespace
