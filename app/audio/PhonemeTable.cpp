#include "app/audio/PhonemeTable.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/reading/LetterTable.h"
#include "app/reading/Utf8Text.h"
#include "engine/core/Assets.h"

namespace {

using nlohmann::json;
using T = Huruf::TandaBaca;

constexpr size_t kSukun = static_cast<size_t>(T::SUKUN);

// Names a place in the file for error messages: "letters[3].kasrah".
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw PhonemeTableError("the phoneme table " + source_ + " is not usable: " + where + " " +
                            what);
  }

  const json& member(const json& object, const std::string& key, const std::string& where) const {
    if (!object.is_object()) fail(where, "is not an object");
    const auto found = object.find(key);
    if (found == object.end()) fail(where + "." + key, "is missing");
    return *found;
  }

  std::string text(const json& value, const std::string& where) const {
    if (!value.is_string() || value.get<std::string>().empty())
      fail(where, "is not a non-empty string");
    return value.get<std::string>();
  }

  // espeak-ng reads "[[...]]" as phonemes; anything else would be read as Arabic text.
  std::string phonemes(const json& value, const std::string& where) const {
    static const std::regex input(R"(\[\[[^\]\n]+\]\])");
    std::string say = text(value, where);
    if (!std::regex_match(say, input)) fail(where, "is not espeak-ng phoneme input, [[...]]");
    return say;
  }

 private:
  std::string source_;
};

int markIndex(const std::string& key) {
  const auto mark = Huruf::tandaBacaNamed(key);
  return mark ? static_cast<int>(*mark) : -1;
}

void readTasydid(const Reader& reader, const json& forms, const std::string& where,
                 PhonemeTable::Letter& letter) {
  if (!forms.is_object()) reader.fail(where, "is not an object");
  for (const auto& [key, value] : forms.items()) {
    const int mark = markIndex(key);
    if (mark < 0) reader.fail(where, "has an unknown mark \"" + key + "\"");
    if (mark == static_cast<int>(kSukun))
      reader.fail(where + ".sukun", "cannot be: sukun never takes tasydid");
    letter.sayTasydid[mark] = reader.phonemes(value, where + "." + key);
  }
}

PhonemeTable::Letter readLetter(const Reader& reader, const json& entry, const std::string& where) {
  if (!entry.is_object()) reader.fail(where, "is not an object");
  PhonemeTable::Letter letter;
  const auto huruf = Utf8Text::singleCharacter(
      reader.text(reader.member(entry, "huruf", where), where + ".huruf"));
  if (!huruf) reader.fail(where + ".huruf", "is not a single character");
  letter.huruf = *huruf;
  letter.clip = reader.text(reader.member(entry, "clip", where), where + ".clip");
  if (!std::regex_match(letter.clip, std::regex("[a-z0-9_]+")))
    reader.fail(where + ".clip", "is not a file name of lower-case letters, digits and _");
  for (const auto& [key, value] : entry.items()) {
    if (key == "huruf" || key == "clip") continue;
    if (key == "tasydid") {
      readTasydid(reader, value, where + ".tasydid", letter);
      continue;
    }
    const int mark = markIndex(key);
    if (mark < 0) reader.fail(where, "has an unknown key \"" + key + "\"");
    letter.say[mark] = reader.phonemes(value, where + "." + key);
  }
  return letter;
}

}  // namespace

PhonemeTable PhonemeTable::load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw PhonemeTableError("the phoneme table " + path + " cannot be opened");
  std::stringstream text;
  text << file.rdbuf();
  return parse(text.str(), path);
}

PhonemeTable PhonemeTable::parse(const std::string& text, const std::string& source) {
  const Reader reader(source);
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded())
    throw PhonemeTableError("the phoneme table " + source + " is not valid JSON");

  PhonemeTable table;
  table.voice = reader.text(reader.member(document, "voice", "the file"), "voice");
  if (!std::regex_match(table.voice, std::regex("[a-z0-9_+-]+")))
    reader.fail("voice", "is not an espeak-ng voice name");
  const json& speed = reader.member(document, "speed", "the file");
  if (!speed.is_number_integer() || speed.get<int>() <= 0)
    reader.fail("speed", "is not a whole number of words a minute");
  table.speed = speed.get<int>();

  const json& letters = reader.member(document, "letters", "the file");
  if (!letters.is_array() || letters.empty()) reader.fail("letters", "is not a list of letters");
  std::set<std::string> clips;
  for (size_t i = 0; i < letters.size(); ++i) {
    const std::string where = "letters[" + std::to_string(i) + "]";
    table.letters.push_back(readLetter(reader, letters[i], where));
    if (!clips.insert(table.letters.back().clip).second)
      reader.fail(where + ".clip",
                  "\"" + table.letters.back().clip + "\" names an earlier letter too");
  }
  return table;
}

std::string PhonemeTable::defaultPath() {
  return engine::Assets::path("content/audio/phonemes.json");
}

std::string PhonemeTable::clipDirectory() { return engine::Assets::path("audio"); }

std::optional<std::string> PhonemeTable::clipName(const Syllable& syllable) const {
  const auto mark = static_cast<size_t>(syllable.tandaBaca);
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

std::vector<PhonemeTable::Entry> PhonemeTable::entries() const {
  std::vector<Entry> all;
  for (size_t i = 0; i < letters.size(); ++i)
    for (size_t mark = 0; mark < Huruf::kTandaBacaCount; ++mark)
      for (const bool tasydid : {false, true}) {
        const auto& say = tasydid ? letters[i].sayTasydid[mark] : letters[i].say[mark];
        if (!say) continue;
        const Syllable syllable{static_cast<int>(i), static_cast<T>(mark), tasydid};
        all.push_back({syllable, *clipName(syllable), *say});
      }
  return all;
}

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
      continue;
    }
    auto need = [&](T mark, bool tasydid) {
      if (!clipName({static_cast<int>(i), mark, tasydid}))
        gaps.push_back(name + " has no entry for " + Huruf::tandaBacaName(mark) +
                       (tasydid ? " with tasydid" : ""));
    };
    for (T mark : {T::FATAH, T::KASRAH, T::DOMMAH, T::FATAHTAIN, T::KASRAHTAIN, T::DOMMAHTAIN}) {
      need(mark, false);
      need(mark, true);
    }
    if (!shown.readings.latinSukun.empty()) need(T::SUKUN, false);
  }
  return gaps;
}
