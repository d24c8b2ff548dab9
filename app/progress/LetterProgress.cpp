/*
 * Answers questions about letters by index from a cached record, and passes new results on to
 * ProgressStore. Loading, recording and resetting all end in replace, which swaps the cache and
 * then tells the listeners. An index is first turned into a name through hurufNames, so that list
 * must be filled before any letter can be found.
 */
#include "app/progress/LetterProgress.h"

#include <nlohmann/json.hpp>

#include "app/progress/ProgressStore.h"
#include "app/reading/LetterTable.h"

std::vector<std::string> LetterProgress::namesOf(const LetterTable& table) {
  std::vector<std::string> names;
  for (const LetterTable::Letter& letter : table.letters) names.push_back(letter.name);
  return names;
}

void LetterProgress::awake() { reload(); }

void LetterProgress::reload() { replace(ProgressStore().load()); }

const std::string* LetterProgress::nameOf(int huruf) const {
  // The pointer returned below leads into hurufNames and holds only while that list is unchanged.
  if (huruf < 0 || huruf >= letterCount()) return nullptr;
  return &hurufNames[static_cast<size_t>(huruf)];
}

void LetterProgress::replace(ProgressRecord record) {
  // The new record must be in place before the event, because listeners such as PickerProgress
  // read it back through this class.
  record_ = std::move(record);
  onChanged.invoke();
}

// The store returns the whole record as just read from the file plus this form, so the cache also
// picks up what another run saved.
void LetterProgress::recordTraced(int huruf, int form, int stars) {
  if (const std::string* name = nameOf(huruf))
    replace(ProgressStore().recordTraced(*name, form, stars));
}

void LetterProgress::recordCopied(int huruf, int form) {
  if (const std::string* name = nameOf(huruf)) replace(ProgressStore().recordCopied(*name, form));
}

void LetterProgress::reset() {
  ProgressStore().reset();
  replace({});
}

const ProgressRecord::Letter* LetterProgress::letter(int huruf) const {
  const std::string* name = nameOf(huruf);
  return name ? record_.letter(*name) : nullptr;
}

std::string LetterProgress::lastPractice(int huruf) const {
  const std::string* name = nameOf(huruf);
  return name ? record_.lastPractice(*name) : std::string();
}

int LetterProgress::formsTraced(int huruf) const {
  const std::string* name = nameOf(huruf);
  return name ? record_.formsTraced(*name) : 0;
}

bool LetterProgress::letterDone(int huruf) const {
  const std::string* name = nameOf(huruf);
  return name && record_.letterDone(*name);
}

int LetterProgress::lettersDone() const {
  int done = 0;
  // Goes by this table's names, so letters in the record that the table lacks are not counted.
  for (const std::string& name : hurufNames) done += record_.letterDone(name) ? 1 : 0;
  return done;
}

void LetterProgress::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("hurufNames", hurufNames);
  visitor.shown("lettersDone", lettersDone());
}
