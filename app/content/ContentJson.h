#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// A content file that cannot be used: the message names the file, the entry
// and what is wrong with it.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How one kind of content file words its errors; for the letter table:
//   "the letter table F cannot be opened", "the letter table F is not valid JSON",
//   "the letter table F is not usable: letters[3].latinKasrah is not a string".
struct ContentWording {
  std::string subject;     // "the letter table"; the file's name follows it
  std::string cannotOpen;  // "cannot be opened"
  std::string notJson;     // "is not valid JSON"
  std::string unusable;    // "is not usable"; ": ENTRY WHAT" follows it
};

// One authored JSON file of content/ (the letter table, the phoneme table, the
// tracing strokes), read through the asset folder and held with its name, so
// that whatever is wrong in it is reported with the file and the entry
// ("letters[3].latinKasrah"). Content outside sane limits is refused as it
// loads, before any screen sees it: the file, its nesting, any list and any
// string have a limit, and text a screen shows a tighter one.
class ContentJson {
 public:
  static constexpr size_t kMaxFileBytes = 1 << 20;
  static constexpr int kMaxDepth = 16;           // objects and lists within each other
  static constexpr size_t kMaxItems = 1024;      // entries of any one list
  static constexpr size_t kMaxTextBytes = 4096;  // any string, notes for authors included
  static constexpr size_t kMaxLabelLength = 32;  // characters of a text a screen shows

  // Reads the asset PATH (engine::Assets::read). Throws ContentError when it
  // cannot be read, is not JSON, or breaks a limit.
  static ContentJson load(const std::string& path, ContentWording wording);
  // The same for text already read; SOURCE names it in errors.
  static ContentJson parse(std::string_view text, const std::string& source,
                           ContentWording wording);

  // FN's result; a ContentError it throws is thrown again as ERROR, a table's own kind.
  template <class Error, class Fn>
  static auto reportedAs(Fn&& fn) -> decltype(fn()) {
    try {
      return fn();
    } catch (const ContentError& e) {
      throw Error(e.what());
    }
  }

  const nlohmann::json& document() const { return document_; }

  // "SUBJECT SOURCE UNUSABLE: WHERE WHAT"; an empty WHERE is the whole file.
  [[noreturn]] void fail(const std::string& where, const std::string& what) const;
  // WHERE.KEY, for messages: "letters[3]" and "huruf" give "letters[3].huruf".
  static std::string at(const std::string& where, const std::string& key);
  static std::string at(const std::string& where, size_t index);

  // OBJECT's member KEY; fails when OBJECT is not an object or has no such member.
  const nlohmann::json& member(const nlohmann::json& object, const std::string& key,
                               const std::string& where) const;
  // A string member.
  std::string text(const nlohmann::json& object, const std::string& key,
                   const std::string& where) const;
  // A string member that a screen shows: at most kMaxLabelLength characters.
  std::string label(const nlohmann::json& object, const std::string& key,
                    const std::string& where) const;
  // A string member of exactly one character.
  char32_t character(const nlohmann::json& object, const std::string& key,
                     const std::string& where) const;

 private:
  ContentJson(nlohmann::json document, std::string source, ContentWording wording);
  [[noreturn]] static void failFile(const ContentWording& wording, const std::string& source,
                                    const std::string& what);
  void checkLimits(const nlohmann::json& value, const std::string& where) const;

  nlohmann::json document_;
  std::string source_;
  ContentWording wording_;
};
