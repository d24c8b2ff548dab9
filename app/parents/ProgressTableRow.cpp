/*
 * Draws one row from a letter's saved forms and its last practice day. The row keeps nothing
 * between calls, so show sets every mark it has a reference to and the date anew. Marks and forms
 * are paired by position alone.
 */
#include "app/parents/ProgressTableRow.h"

#include "app/shell/Icon.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
constexpr int kMarkPixels = 48;
}  // namespace

std::string ProgressTableRow::shownDate(const std::string& date) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                        "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
  // The empty string of a letter never practised ends here as "belum". From "2025-06-01" std::stoi
  // reads month 6 and day 1, dropping the zeros; it throws if no number stands there.
  if (date.size() != 10) return "belum";
  const int month = std::stoi(date.substr(5, 2));
  const int day = std::stoi(date.substr(8, 2));
  if (month < 1 || month > 12) return date;
  return std::to_string(day) + " " + kMonths[month - 1] + " " + date.substr(0, 4);
}

void ProgressTableRow::show(const ProgressRecord::Letter* letter, const std::string& lastPractice) {
  for (size_t i = 0; i < forms.size(); ++i) {
    if (!forms[i]) continue;
    // Without a letter, or for a mark past the sixth form, a blank Form leads to the outline star.
    const ProgressRecord::Form form =
        letter && i < letter->size() ? (*letter)[i] : ProgressRecord::Form{};
    engine::Image& mark = *forms[i];
    // Tracing is tested first, so a form both traced and copied gets the star.
    if (form.traced()) {
      mark.sprite = Icon::sprite(Icon::Kind::Star, kMarkPixels);
      mark.color = tracedColor;
    } else if (form.copied) {
      mark.sprite = Icon::sprite(Icon::Kind::Dot, kMarkPixels);
      mark.color = copiedColor;
    } else {
      mark.sprite = Icon::sprite(Icon::Kind::StarOutline, kMarkPixels);
      mark.color = untouchedColor;
    }
  }
  if (lastPracticeText) lastPracticeText->text = shownDate(lastPractice);
}

void ProgressTableRow::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("forms", forms);
  visitor.field("lastPracticeText", lastPracticeText);
  visitor.field("tracedColor", tracedColor);
  visitor.field("copiedColor", copiedColor);
  visitor.field("untouchedColor", untouchedColor);
}
