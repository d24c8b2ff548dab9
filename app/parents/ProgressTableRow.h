#pragma once

#include <string>
#include <vector>

#include "app/progress/ProgressRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One letter's row of the parents' progress table: a mark for each of its six
// forms (a star once traced, a dot once only copied, a faint star before
// either) and the day it was last practised.
class ProgressTableRow : public engine::ComponentOf<ProgressTableRow> {
 public:
  std::vector<engine::Ref<engine::Image>> forms;  // FATAH to DOMMAHTAIN
  engine::Ref<engine::Text> lastPracticeText;
  engine::Color tracedColor = engine::Color::white();
  engine::Color copiedColor = engine::Color::white();
  engine::Color untouchedColor = engine::Color::white();

  // LETTER's forms; none: never practised.
  void show(const ProgressRecord::Letter* letter, const std::string& lastPractice);
  void visitFields(engine::FieldVisitor& visitor) override;

  // "2025-06-01" as a parent reads it, "1 Jun 2025"; "belum" (not yet) for none.
  static std::string shownDate(const std::string& date);
};
