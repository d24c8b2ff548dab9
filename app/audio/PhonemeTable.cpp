/*
 * Reads the phoneme table from JSON, checks it, and answers which clip belongs to a syllable. load
 * and parse both go through read, which validates the voice, the speed and each letter in turn and
 * stops at the first thing it finds wrong. A letter's position in letters is the number a Syllable
 * carries in huruf, so clipName, entries and gapsFor all depend on that order. alignedTo makes a
 * copy in a letter table's order, and gapsFor lists what a table lacks against a letter table.
 */
#include "app/audio/PhonemeTable.h"

#include <algorithm>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/content/ContentJson.h"
#include "app/reading/LetterTable.h"
#include "app/reading/Utf8Text.h"
#include "engine/core/Assets.h"

namespace {

using nlohmann::json;
using T = Huruf::TandaBaca;

constexpr size_t kSukun = static_cast<size_t>(T::SUKUN);

const ContentWording kWording{"the phoneme table", "cannot be opened", "is not valid JSON",
                              "is not usable"};

// content.fail must not return: the code after it, here and below, uses the value as already
// checked.
std::string nonEmptyText(const ContentJson& content, const json& value, const std::string& where) {
  if (!value.is_string() || value.get<std::string>().empty())
    content.fail(where, "is not a non-empty string");
  return value.get<std::string>();
}

// TEXT is not empty and every character of it is a lower-case letter, a digit or one of EXTRA.
// (Plain loops: std::regex recurses once a character and overflows the stack on long text.)
bool isNameOf(std::string_view text, std::string_view extra) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [extra](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || extra.find(c) != extra.npos;
  });
}

// "[[...]]" with something inside that holds no "]" or line break.
bool isPhonemeInput(std::string_view text) {
  // Five characters is the least that has something inside: "[[a]]" passes, "[[]]" has four and is
  // refused, and "[[]]]" fails on the "]" inside.
  if (text.size() < 5 || !text.starts_with("[[") || !text.ends_with("]]")) return false;
  return text.substr(2, text.size() - 4).find_first_of("]\n") == std::string_view::npos;
}

// espeak-ng reads "[[...]]" as phonemes; anything else would be read as Arabic text.
std::string phonemes(const ContentJson& content, const json& value, const std::string& where) {
  std::string say = nonEmptyText(content, value, where);
  if (!isPhonemeInput(say)) content.fail(where, "is not espeak-ng phoneme input, [[...]]");
  return say;
}

// Gives the mark's value as an index into say and sayTasydid, or -1 for a name that is no mark.
int markIndex(const std::string& key) {
  const auto mark = Huruf::tandaBacaNamed(key);
  return mark ? static_cast<int>(*mark) : -1;
}

void readTasydid(const ContentJson& content, const json& forms, const std::string& where,
                 PhonemeTable::Letter& letter) {
  if (!forms.is_object()) content.fail(where, "is not an object");
  for (const auto& [key, value] : forms.items()) {
    const int mark = markIndex(key);
    if (mark < 0) content.fail(where, "has an unknown mark \"" + key + "\"");
    if (mark == static_cast<int>(kSukun))
      content.fail(where + ".sukun", "cannot be: sukun never takes tasydid");
    letter.sayTasydid[mark] = phonemes(content, value, ContentJson::at(where, key));
  }
}

PhonemeTable::Letter readLetter(const ContentJson& content, const json& entry,
                                const std::string& where) {
  if (!entry.is_object()) content.fail(where, "is not an object");
  PhonemeTable::Letter letter;
  const std::string huruf = ContentJson::at(where, "huruf");
  const auto single = Utf8Text::singleCharacter(
      nonEmptyText(content, content.member(entry, "huruf", where), huruf));
  if (!single) content.fail(huruf, "is not a single character");
  letter.huruf = *single;
  const std::string clip = ContentJson::at(where, "clip");
  letter.clip = nonEmptyText(content, content.member(entry, "clip", where), clip);
  if (!isNameOf(letter.clip, "_"))
    content.fail(clip, "is not a file name of lower-case letters, digits and _");
  // Whatever is not huruf, clip or tasydid has to be a mark, so a misspelt key is an error and not
  // a silent gap. A mark left out is accepted here and left for gapsFor to report.
  for (const auto& [key, value] : entry.items()) {
    if (key == "huruf" || key == "clip") continue;
    if (key == "tasydid") {
      readTasydid(content, value, ContentJson::at(where, "tasydid"), letter);
      continue;
    }
    const int mark = markIndex(key);
    if (mark < 0) content.fail(where, "has an unknown key \"" + key + "\"");
    letter.say[mark] = phonemes(content, value, ContentJson::at(where, key));
  }
  return letter;
}

PhonemeTable read(const ContentJson& content) {
  const json& document = content.document();
  PhonemeTable table;
  table.voice = nonEmptyText(content, content.member(document, "voice", ""), "voice");
  if (!isNameOf(table.voice, "_+-")) content.fail("voice", "is not an espeak-ng voice name");
  const json& speed = content.member(document, "speed", "");
  // The type is tested first, so get<int>() is never asked of text; 1.5 is refused as well as 0.
  if (!speed.is_number_integer() || speed.get<int>() <= 0)
    content.fail("speed", "is not a whole number of words a minute");
  table.speed = speed.get<int>();

  const json& letters = content.member(document, "letters", "");
  if (!letters.is_array() || letters.empty()) content.fail("letters", "is not a list of letters");
  std::set<std::string> clips;
  for (size_t i = 0; i < letters.size(); ++i) {
    const std::string where = ContentJson::at("letters", i);
    table.letters.push_back(readLetter(content, letters[i], where));
    // Clip file names start with clip, so two letters sharing one would claim the same files.
    if (!clips.insert(table.letters.back().clip).second)
      content.fail(where + ".clip",
                   "\"" + table.letters.back().clip + "\" names an earlier letter too");
  }
  return table;
}

}  // namespace

PhonemeTable PhonemeTable::load(const std::string& path) {
  return ContentJson::reportedAs<PhonemeTableError>(
      [&] { return read(ContentJson::load(path, kWording)); });
}

PhonemeTable PhonemeTable::parse(const std::string& text, const std::string& source) {
  return ContentJson::reportedAs<PhonemeTableError>(
      [&] { return read(ContentJson::parse(text, source, kWording)); });
}

std::string PhonemeTable::defaultPath() {
  return engine::Assets::path("content/audio/phonemes.json");
}

std::string PhonemeTable::clipDirectory() { return engine::Assets::path("audio"); }

std::optional<std::string> PhonemeTable::clipName(const Syllable& syllable) const {
  const auto mark = static_cast<size_t>(syllable.tandaBaca);
  // The bounds are tested before either array is indexed; a huruf of -1 or a mark past the last
  // gives no name.
  if (syllable.huruf < 0 || static_cast<size_t>(syllable.huruf) >= letters.size() ||
      mark >= Huruf::kTandaBacaCount)
    return std::nullopt;
  const Letter& letter = letters[static_cast<size_t>(syllable.huruf)];
  const auto& say = syllable.tasydid ? letter.sayTasydid[mark] : letter.say[mark];
  if (!say) return std::nullopt;
  return letter.clip + "-" + Huruf::kTandaBacaNames[mark] + (syllable.tasydid ? "-tasydid" : "");
}

std::optional<std::string> PhonemeTable::clipPath(const Syllable& syllable) const {
  const auto name = clipName(syllable);
  if (!name) return std::nullopt;
  return clipDirectory() + "/" + *name + ".wav";
}

// Goes by mark value within a letter, the plain form before the tasydid one, and passes over forms
// the table lacks.
std::vector<PhonemeTable::Entry> PhonemeTable::entries() const {
  std::vector<Entry> all;
  for (size_t i = 0; i < letters.size(); ++i)
    for (size_t mark = 0; mark < Huruf::kTandaBacaCount; ++mark)
      for (const bool tasydid : {false, true}) {
        const auto& say = tasydid ? letters[i].sayTasydid[mark] : letters[i].say[mark];
        if (!say) continue;
        const Syllable syllable{static_cast<int>(i), static_cast<T>(mark), tasydid};
        // clipName has a value here, since it looks up the same entry that was just found present.
        all.push_back({syllable, *clipName(syllable), *say});
      }
  return all;
}

// If the letter table holds A, B, C and this one A, C, the result is A, an empty B, C, so that C
// gets number 2 as in the letter table. Letters that only this table has are dropped, and missing
// is added to, not cleared first.
PhonemeTable PhonemeTable::alignedTo(const LetterTable& letterTable,
                                     std::vector<std::string>& missing) const {
  PhonemeTable aligned;
  aligned.voice = voice;
  aligned.speed = speed;
  for (const LetterTable::Letter& shown : letterTable.letters) {
    const auto found = std::find_if(letters.begin(), letters.end(), [&](const Letter& letter) {
      return letter.huruf == shown.huruf;
    });
    if (found == letters.end()) {
      missing.push_back(shown.name);
      // The placeholder keeps the later letters at their numbers. Its empty clip never gets into a
      // file name, as clipName stops at the absent entry first.
      aligned.letters.push_back({shown.huruf, {}, {}, {}});
    } else {
      aligned.letters.push_back(*found);
    }
  }
  return aligned;
}

// Compares by position, not by character, so a letter out of place is reported even if its entries
// stand elsewhere in the table. Unequal sizes count as one gap, and the part both tables share is
// still checked.
std::vector<std::string> PhonemeTable::gapsFor(const LetterTable& letterTable) const {
  std::vector<std::string> gaps;
  if (letterTable.letters.size() != letters.size())
    gaps.push_back("the letter table has " + std::to_string(letterTable.letters.size()) +
                   " letters and the phoneme table " + std::to_string(letters.size()));
  const size_t shared = std::min(letterTable.letters.size(), letters.size());
  for (size_t i = 0; i < shared; ++i) {
    const LetterTable::Letter& shown = letterTable.letters[i];
    const std::string name = "letter " + std::to_string(i) + " (" + shown.name + ")";
    if (letters[i].huruf != shown.huruf) {
      gaps.push_back(name + " is another letter in the phoneme table");
      // The entries at this position belong to another letter, so checking their marks would tell
      // nothing about this one.
      continue;
    }
    auto need = [&](T mark, bool tasydid) {
      if (!clipName({static_cast<int>(i), mark, tasydid}))
        gaps.push_back(name + " has no entry for " + Huruf::tandaBacaName(mark) +
                       (tasydid ? " with tasydid" : ""));
    };
    // Six marks, each with and without tasydid, make 12 forms; with the sukun below a letter needs
    // up to 13. A placeholder from alignedTo therefore yields 12 or 13 gaps.
    for (T mark : {T::FATAH, T::KASRAH, T::DOMMAH, T::FATAHTAIN, T::KASRAHTAIN, T::DOMMAHTAIN}) {
      need(mark, false);
      need(mark, true);
    }
    if (!shown.readings.latinSukun.empty()) need(T::SUKUN, false);
  }
  return gaps;
}
