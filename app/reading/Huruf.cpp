/*
 * Converts vowel marks between value, name and label, and sets up the view of one letter.
 * Everything is looked up by the mark's value, so the name table, the label table and markFields
 * must all keep the order of TandaBaca.
 */
#include "app/reading/Huruf.h"

#include <algorithm>

const char* Huruf::tandaBacaName(TandaBaca tandaBaca) {
  // A negative value turns into a very large size_t, so the one comparison below covers both ends.
  const auto value = static_cast<size_t>(tandaBaca);
  return value < kTandaBacaCount ? kTandaBacaNames[value] : "an unknown mark";
}

const char* Huruf::tandaBacaLabel(TandaBaca tandaBaca) {
  const auto value = static_cast<size_t>(tandaBaca);
  return value < kTandaBacaCount ? kTandaBacaLabels[value] : "";
}

std::optional<Huruf::TandaBaca> Huruf::tandaBacaNamed(std::string_view name) {
  // Compared by content and case: "fatah" is found, "Fatah" is not.
  const auto* found = std::find(kTandaBacaNames.begin(), kTandaBacaNames.end(), name);
  if (found == kTandaBacaNames.end()) return std::nullopt;
  return static_cast<TandaBaca>(found - kTandaBacaNames.begin());
}

std::array<engine::Ref<engine::Node>*, Huruf::kTandaBacaCount> Huruf::markFields() {
  return {&fatah, &kasrah, &dommah, &fatahtain, &kasrahtain, &dommahtain, &sukun};
}

void Huruf::SetHuruf(std::shared_ptr<engine::Sprite> hurufSprite, const std::string& latin,
                     TandaBaca tandaBaca, bool useTasydid) {
  currentTandaBaca = tandaBaca;
  hurufImage->sprite = std::move(hurufSprite);
  latinText->text = latin;
  // In the order of the values, so a value outside them leaves every mark hidden.
  const auto marks = markFields();
  // Each mark is set on or off, which also clears the one from the letter shown before. FATAHTAIN,
  // 3, turns on only the fourth.
  for (size_t value = 0; value < marks.size(); ++value)
    (*marks[value])->setActive(static_cast<int32_t>(tandaBaca) == static_cast<int32_t>(value));
  tasydid->setActive(useTasydid);
}

void Huruf::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("hurufImage", hurufImage);
  visitor.field("latinText", latinText);
  // Field names come from the same table as the content names, so they change together.
  const auto marks = markFields();
  for (size_t value = 0; value < marks.size(); ++value)
    visitor.field(kTandaBacaNames[value], *marks[value]);
  visitor.field("tasydid", tasydid);
}
