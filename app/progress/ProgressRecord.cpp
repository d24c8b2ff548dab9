/*
 * Holds the practice record in memory and turns it into JSON and back. Recording and merging only
 * ever raise a form: stars and days take the maximum, and copied stays true once set. toJson
 * writes just the practised forms, while parse checks each value it uses and throws at the first
 * bad one, so a caller gets a complete record or none. The form keys in the file come from Huruf's
 * name table, so changing a name there changes the format.
 */
#include "app/progress/ProgressRecord.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "app/reading/Huruf.h"

namespace {

using nlohmann::json;

// The index is not checked here, so FORM must be a valid position in the name table.
const char* formName(int form) { return Huruf::kTandaBacaNames[static_cast<size_t>(form)]; }

// FATAH to DOMMAHTAIN; -1 for anything else, sukun too.
int formIndex(const std::string& name) {
  const auto mark = Huruf::tandaBacaNamed(name);
  // An unknown name becomes -1, which passes the test below unchanged; sukun is 6 and fails it,
  // which gives -1 too.
  const int index = mark ? static_cast<int>(*mark) : -1;
  return index < ProgressRecord::kFormCount ? index : -1;
}

// "YYYY-MM-DD" with a month and a day that can be.
bool isDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // Digits are checked first so that std::stoi below cannot throw or accept a sign or a space. The
  // day is not matched to the month: "2025-02-31" passes.
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  const int month = std::stoi(text.substr(5, 2));
  const int day = std::stoi(text.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw ProgressError(where + " " + what);
}

// A missing field keeps its default and an unknown key is ignored, but a known field with a bad
// value fails the whole parse. WHERE is the path for the message, such as "letters.ba.fatah".
ProgressRecord::Form readForm(const json& entry, const std::string& where) {
  if (!entry.is_object()) fail(where, "is not an object");
  ProgressRecord::Form form;
  if (const auto stars = entry.find("stars"); stars != entry.end()) {
    if (!stars->is_number_integer()) fail(where + ".stars", "is not a whole number");
    // Read as a long long so the range is checked before the value is narrowed to int.
    const auto value = stars->get<long long>();
    if (value < 0 || value > ProgressRecord::kMaxStars)
      fail(where + ".stars", "is not 0 to " + std::to_string(ProgressRecord::kMaxStars));
    form.stars = static_cast<int>(value);
  }
  if (const auto copied = entry.find("copied"); copied != entry.end()) {
    if (!copied->is_boolean()) fail(where + ".copied", "is not true or false");
    form.copied = copied->get<bool>();
  }
  if (const auto last = entry.find("last"); last != entry.end()) {
    if (!last->is_string() || !isDate(last->get<std::string>()))
      fail(where + ".last", "is not a day written YYYY-MM-DD");
    form.lastPractice = last->get<std::string>();
  }
  return form;
}

json writeForm(const ProgressRecord::Form& form) {
  // Default values are left out, since readForm fills them in again.
  json entry = json::object();
  if (form.stars > 0) entry["stars"] = form.stars;
  if (form.copied) entry["copied"] = true;
  if (!form.lastPractice.empty()) entry["last"] = form.lastPractice;
  return entry;
}

}  // namespace

const ProgressRecord::Letter* ProgressRecord::letter(const std::string& name) const {
  const auto found = letters_.find(name);
  return found == letters_.end() ? nullptr : &found->second;
}

int ProgressRecord::formsTraced(const std::string& name) const {
  const Letter* forms = letter(name);
  if (!forms) return 0;
  return static_cast<int>(
      std::count_if(forms->begin(), forms->end(), [](const Form& f) { return f.traced(); }));
}

bool ProgressRecord::letterDone(const std::string& name) const {
  return formsTraced(name) == kFormCount;
}

std::string ProgressRecord::lastPractice(const std::string& name) const {
  // Days written YYYY-MM-DD sort as text in calendar order, and the empty string sorts before them
  // all, so it remains only if no form has a day.
  std::string latest;
  if (const Letter* forms = letter(name))
    for (const Form& f : *forms) latest = std::max(latest, f.lastPractice);
  return latest;
}

ProgressRecord::Form& ProgressRecord::form(const std::string& name, int form) {
  // A name not seen before gets six blank forms here. The clamp keeps at() from throwing: 9
  // becomes 5 and -1 becomes 0.
  return letters_[name].at(static_cast<size_t>(std::clamp(form, 0, kFormCount - 1)));
}

void ProgressRecord::recordTraced(const std::string& name, int form, int stars,
                                  const std::string& date) {
  Form& entry = this->form(name, form);
  // At least one star is stored, as zero would mean never traced. A weaker try later changes
  // nothing: 3 stars and then 1 stay 3.
  entry.stars = std::max(entry.stars, std::clamp(stars, 1, kMaxStars));
  // The later day wins, so a device clock set back does not move the day back.
  entry.lastPractice = std::max(entry.lastPractice, date);
}

void ProgressRecord::recordCopied(const std::string& name, int form, const std::string& date) {
  Form& entry = this->form(name, form);
  entry.copied = true;
  entry.lastPractice = std::max(entry.lastPractice, date);
}

void ProgressRecord::merge(const ProgressRecord& other) {
  for (const auto& [name, forms] : other.letters_) {
    // A letter only OTHER has starts blank here, and the maximums below then copy its values.
    Letter& mine = letters_[name];
    for (size_t i = 0; i < mine.size(); ++i) {
      mine[i].stars = std::max(mine[i].stars, forms[i].stars);
      mine[i].copied = mine[i].copied || forms[i].copied;
      mine[i].lastPractice = std::max(mine[i].lastPractice, forms[i].lastPractice);
    }
  }
}

std::string ProgressRecord::toJson() const {
  json letters = json::object();
  for (const auto& [name, forms] : letters_) {
    json entry = json::object();
    for (int i = 0; i < kFormCount; ++i)
      if (forms[static_cast<size_t>(i)].practised())
        entry[formName(i)] = writeForm(forms[static_cast<size_t>(i)]);
    // A letter with no practised form is dropped, so blank entries do not reach the file.
    if (!entry.empty()) letters[name] = std::move(entry);
  }
  return json{{"version", kVersion}, {"letters", std::move(letters)}}.dump(1) + "\n";
}

ProgressRecord ProgressRecord::parse(const std::string& text) {
  // With exceptions turned off, bad JSON comes back as a discarded value, which becomes a
  // ProgressError, the type ProgressStore catches.
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) fail("the file", "is not valid JSON (empty or cut short?)");
  if (!document.is_object()) fail("the file", "is not a JSON object");
  const auto version = document.find("version");
  if (version == document.end() || !version->is_number_integer())
    fail("version", "is missing or not a whole number");
  // Checked before the letters are read, so the content of another version is not interpreted by
  // this one's rules.
  if (version->get<long long>() != kVersion)
    fail("version", std::to_string(version->get<long long>()) + " is not " +
                        std::to_string(kVersion) + ", the one this app reads");
  const auto letters = document.find("letters");
  if (letters == document.end() || !letters->is_object()) fail("letters", "is not an object");

  ProgressRecord record;
  for (const auto& [name, forms] : letters->items()) {
    const std::string where = "letters." + name;
    if (name.empty()) fail("letters", "has a letter without a name");
    if (!forms.is_object()) fail(where, "is not an object");
    // The entry is made even if the letter's object is empty; letter() then returns six blank
    // forms instead of null.
    Letter& letter = record.letters_[name];
    for (const auto& [formKey, entry] : forms.items()) {
      const int index = formIndex(formKey);
      if (index < 0) fail(where + "." + formKey, "is not a form (fatah to dommahtain)");
      letter[static_cast<size_t>(index)] = readForm(entry, where + "." + formKey);
    }
  }
  return record;
}
