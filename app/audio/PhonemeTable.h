#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/audio/Syllable.h"
#include "app/content/ContentJson.h"

class LetterTable;

// What the build has espeak-ng say (content/audio/phonemes.json): for each
// letter, in the letter table's order, the phoneme input of each mark with and
// without tasydid, and the name its clips are filed under.
class PhonemeTable {
 public:
  struct Letter {
    char32_t huruf = 0;
    std::string clip;
    // By the value of Huruf::TandaBaca; absent where the letter has no such form.
    std::array<std::optional<std::string>, 7> say;
    std::array<std::optional<std::string>, 7> sayTasydid;
  };
  struct Entry {
    Syllable syllable;
    std::string clipName;
    std::string phonemes;
  };

  std::string voice;
  int speed = 0;
  std::vector<Letter> letters;

  // Reads and checks a table file (an asset path, engine::Assets::read); throws
  // PhonemeTableError naming the file, the entry and what is wrong with it.
  static PhonemeTable load(const std::string& path);
  // The same for text already read; SOURCE names it in errors.
  static PhonemeTable parse(const std::string& text, const std::string& source);
  // The table the app ships with, and the folder of the clips the build made from it.
  static std::string defaultPath();
  static std::string clipDirectory();

  // The clip's file name without ".wav" ("ba-kasrah-tasydid"), or nothing
  // where the table has no entry for the syllable.
  std::optional<std::string> clipName(const Syllable& syllable) const;
  std::optional<std::string> clipPath(const Syllable& syllable) const;
  // Every entry, letter by letter.
  std::vector<Entry> entries() const;
  // The entries in the order of LETTERS, each found by its character, so that a
  // letter missing here, or out of its place, moves no other letter onto its
  // neighbour's syllables. A letter this table lacks gets an entry with nothing
  // to say, and its name goes into MISSING.
  PhonemeTable alignedTo(const LetterTable& letterTable, std::vector<std::string>& missing) const;
  // What the screens can show of LETTERS that this table cannot say: letters
  // out of step with it, and every vowel and tanwin form with and without
  // tasydid, and sukun wherever a letter has a sukun reading. Empty when it
  // covers them all.
  std::vector<std::string> gapsFor(const LetterTable& letterTable) const;
};

class PhonemeTableError : public ContentError {
 public:
  using ContentError::ContentError;
};
