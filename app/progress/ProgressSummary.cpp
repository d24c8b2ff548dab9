/*
 * Writes the count of finished letters into a text, once at the start and again after each change
 * of the LetterProgress found then.
 */
#include "app/progress/ProgressSummary.h"

#include "app/progress/LetterProgress.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"

void ProgressSummary::start() {
  progress = engine::findObjectOfType<LetterProgress>(true);
  if (progress) progress->onChanged.addListener(*this, [this] { show(); });
  show();
}

std::string ProgressSummary::line(int done, int count) {
  return std::to_string(done) + " / " + std::to_string(count) + " huruf";
}

void ProgressSummary::show() {
  if (!summaryText) return;
  // With no LetterProgress in the scene the line is blank instead of "0 / 0 huruf".
  summaryText->text = progress ? line(progress->lettersDone(), progress->letterCount()) : "";
}

void ProgressSummary::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("summaryText", summaryText);
}
