#pragma once

#include <string>

#include "engine/core/Component.h"

class LetterProgress;

namespace engine {
class Text;
}

// The whole of the progress in one line, "12 / 28 huruf": the letters with all
// six forms traced out of the table's. Kept up to date with the scene's
// LetterProgress.
class ProgressSummary : public engine::ComponentOf<ProgressSummary> {
 public:
  engine::Ref<engine::Text> summaryText;

  void start() override;
  void visitFields(engine::FieldVisitor& visitor) override;

  static std::string line(int done, int count);

 private:
  void show();

  engine::Ref<LetterProgress> progress;
};
