#pragma once

#include <array>
#include <map>
#include <stdexcept>
#include <string>

// What a child has done, letter by letter and form by form (FATAH to
// DOMMAHTAIN): the stars of the best tracing of each form, whether it was
// copied, and the day it was last practised. Letters are kept by name, so a
// table that grows keeps what was done, and a name this table does not know
// is kept as it is.
//
// As a file (version 1), with only the forms something was done in:
//   {"version": 1, "letters": {"ba": {"fatah": {"stars": 3, "copied": true,
//                                               "last": "2025-06-01"}}}}
class ProgressRecord {
 public:
  static constexpr int kVersion = 1;
  static constexpr int kFormCount = 6;
  static constexpr int kMaxStars = 3;

  struct Form {
    int stars = 0;  // 0: never traced to the end
    bool copied = false;
    std::string lastPractice;  // "YYYY-MM-DD"; empty: never

    bool traced() const { return stars > 0; }
    bool practised() const { return traced() || copied; }
    bool operator==(const Form&) const = default;
  };
  using Letter = std::array<Form, kFormCount>;

  // Nothing when the letter was never practised.
  const Letter* letter(const std::string& name) const;
  int formsTraced(const std::string& name) const;
  // All six forms traced.
  bool letterDone(const std::string& name) const;
  // The latest day any form of the letter was practised; empty: never.
  std::string lastPractice(const std::string& name) const;
  bool empty() const { return letters_.empty(); }
  const std::map<std::string, Letter>& letters() const { return letters_; }

  // FORM is 0 to 5; STARS 1 to 3 (out of range is clamped); DATE "YYYY-MM-DD".
  void recordTraced(const std::string& name, int form, int stars, const std::string& date);
  void recordCopied(const std::string& name, int form, const std::string& date);
  // Keeps the best of both: the most stars, copied in either, the later day.
  void merge(const ProgressRecord& other);

  std::string toJson() const;
  // Throws ProgressError saying what is wrong: not JSON, another version, a
  // field of the wrong type, a form that does not exist.
  static ProgressRecord parse(const std::string& text);

  bool operator==(const ProgressRecord&) const = default;

 private:
  Form& form(const std::string& name, int form);

  std::map<std::string, Letter> letters_;
};

class ProgressError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
