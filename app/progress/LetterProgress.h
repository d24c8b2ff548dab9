#pragma once

#include <string>
#include <vector>

#include "app/progress/ProgressRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class LetterTable;

// A scene's view of the saved progress, by the index of its letter table: it
// reads the record when it wakes and saves each finished form at once. The
// screens that show progress listen to onChanged.
class LetterProgress : public engine::ComponentOf<LetterProgress> {
 public:
  // The names of TABLE's letters, for hurufNames.
  static std::vector<std::string> namesOf(const LetterTable& table);

  // The table's letter names by index, as the record keys them.
  std::vector<std::string> hurufNames;

  engine::Event<> onChanged;

  void awake() override;
  void visitFields(engine::FieldVisitor& visitor) override;

  // FORM is the TandaBaca value, 0 to 5; an index outside the table is ignored.
  void recordTraced(int huruf, int form, int stars);
  void recordCopied(int huruf, int form);
  // Forgets all progress, here and in the file.
  void reset();
  // Reads the file again.
  void reload();

  // Nothing when the letter was never practised.
  const ProgressRecord::Letter* letter(int huruf) const;
  int formsTraced(int huruf) const;
  // The latest day any of its forms was practised; empty: never.
  std::string lastPractice(int huruf) const;
  bool letterDone(int huruf) const;
  // Letters of this table with all six forms traced.
  int lettersDone() const;
  int letterCount() const { return static_cast<int>(hurufNames.size()); }
  const ProgressRecord& record() const { return record_; }

 private:
  const std::string* nameOf(int huruf) const;
  void replace(ProgressRecord record);

  ProgressRecord record_;
};
