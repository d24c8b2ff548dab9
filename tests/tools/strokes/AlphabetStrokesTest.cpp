/*
 * Checks the shipped tracing strokes against the look and glyphs that the exercise itself uses.
 * One test measures the strokes of each letter and mark with StrokeCheck and reports every fault;
 * the other builds each form and makes sure its three stars do not cover the ink. Both load the
 * real letter table and stroke files, so a change to that data can fail them without any change in
 * code.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/reading/LetterTable.h"
#include "app/scenes/TracingPracticeScene.h"
#include "app/writing/LetterTracing.h"
#include "app/writing/TracingStrokes.h"
#include "app/writing/TracingTemplate.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "tools/strokes/StrokeCheck.h"

namespace {

// Every form of every letter of the writing table, measured against the
// app's own font at the size the exercise draws it.
TEST(AlphabetStrokesTest, EveryFormOfEveryLetterSitsOnTheFontsGlyphs) {
  const LetterTable table = LetterTable::load(LetterTable::defaultPath());
  const TracingStrokes shipped = TracingStrokes::load(TracingStrokes::defaultDirectory());
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(shipped.errors.empty()) << shipped.errors.front();
  StrokeCheck check(TracingPracticeScene::exerciseLook());
  const auto verdicts = check.checkAll(table, shipped, [&table](size_t letter) {
    return TracingPracticeScene::exerciseGlyphs(table, letter);
  });

  StrokeCheck::Figures worst;
  size_t forms = 0;
  for (const StrokeCheck::Verdict& v : verdicts) {
    // A negative form marks a verdict that belongs to no single form. Its faults are reported with
    // an empty form name, but it is left out of the count and the figures.
    const std::string form = v.form < 0 ? "" : Huruf::kTandaBacaNames[static_cast<size_t>(v.form)];
    for (const std::string& fault : v.faults)
      ADD_FAILURE() << v.letter << " " << form << ": " << fault;
    if (v.form < 0) continue;
    ++forms;
    worst.merge(v.figures);
  }
  // Guards against passing by checking too little: a form without a verdict would have no faults
  // to report either.
  EXPECT_EQ(forms, table.letters.size() * TracingStrokes::kMarkCount);
  std::printf("[ strokes  ] worst of %zu forms: %s\n", verdicts.size(),
              StrokeCheck::describe(worst).c_str());
}

// The stars that reward a form keep off its letter and its mark.
TEST(AlphabetStrokesTest, TheStarsKeepOffEveryForm) {
  const LetterTable table = LetterTable::load(LetterTable::defaultPath());
  const TracingStrokes shipped = TracingStrokes::load(TracingStrokes::defaultDirectory());
  const TracingLook look = TracingPracticeScene::exerciseLook();
  // Compares two upright boxes, taking the star's position as its centre. A star 40 wide at x =
  // 100 covers 80 to 120, so ink that ends at 80 only touches it and does not count, while ink
  // that ends at 81 overlaps.
  const auto overlaps = [](const TracingTemplate::Area& ink, const engine::RectTransform& star) {
    const engine::Vec2 min = star.anchoredPosition - star.sizeDelta * 0.5f;
    const engine::Vec2 max = star.anchoredPosition + star.sizeDelta * 0.5f;
    return min.x < ink.max.x && ink.min.x < max.x && min.y < ink.max.y && ink.min.y < max.y;
  };
  for (size_t i = 0; i < table.letters.size(); ++i) {
    const TracingStrokeList* letter = shipped.lettersFor(table.letters[i].huruf);
    ASSERT_NE(letter, nullptr) << table.letters[i].name;
    const TracingTemplate::Glyphs glyphs = TracingPracticeScene::exerciseGlyphs(table, i);
    for (int form = 0; form < TracingStrokes::kMarkCount; ++form) {
      const auto formKind = static_cast<Huruf::TandaBaca>(form);
      const TracingStrokeList& mark = shipped.marks[static_cast<size_t>(form)];
      // layout() gives the boxes of the ink and build() the nodes with the stars. Both must get
      // the same arguments, or the boxes would belong to a different form than the stars.
      const auto laid = TracingTemplate::layout(glyphs, *letter, mark, formKind, look);
      const auto root = TracingTemplate::build("form", glyphs, *letter, mark, formKind, look);
      // This refers to a component of root, so root has to stay alive while the stars are checked.
      const LetterTracing& tracing = *root->getComponent<LetterTracing>();
      for (const engine::Node* star :
           {tracing.star1.get(), tracing.star2.get(), tracing.star3.get()})
        EXPECT_FALSE(overlaps(laid.letter, star->rect()) || overlaps(laid.mark, star->rect()))
            << table.letters[i].name << " " << Huruf::kTandaBacaNames[static_cast<size_t>(form)]
            << ": " << star->name();
    }
  }
}

}  // namespace
