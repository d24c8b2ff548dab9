#include "app/reading/LetterTable.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/reading/Utf8Text.h"
#include "engine/core/Assets.h"
#include "engine/render/GlyphSprites.h"

namespace {

using nlohmann::json;

// Names a place in the file for error messages: "letters[3].latinKasrah".
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw LetterTableError("the letter table " + source_ + " is not usable: " + where + " " + what);
  }

  const json& member(const json& object, const std::string& key, const std::string& where) const {
    if (!object.is_object()) fail(where, "is not an object");
    const auto found = object.find(key);
    if (found == object.end()) fail(where + "." + key, "is missing");
    return *found;
  }

  std::string text(const json& object, const std::string& key, const std::string& where) const {
    const json& value = member(object, key, where);
    if (!value.is_string()) fail(where + "." + key, "is not a string");
    return value.get<std::string>();
  }

  std::string nonEmptyText(const json& object, const std::string& key,
                           const std::string& where) const {
    std::string value = text(object, key, where);
    if (value.empty())
      fail(where + "." + key, "is empty; it is doubled when the letter takes tasydid");
    return value;
  }

  char32_t character(const json& object, const std::string& key, const std::string& where) const {
    const auto single = Utf8Text::singleCharacter(text(object, key, where));
    if (!single) fail(where + "." + key, "is not a single character");
    return *single;
  }

 private:
  std::string source_;
};

LetterTable::Letter readLetter(const Reader& reader, const json& entry, const std::string& where) {
  LetterTable::Letter letter;
  letter.huruf = reader.character(entry, "huruf", where);
  letter.name = reader.text(entry, "name", where);
  HurufCollection& r = letter.readings;
  r.latinFatah = reader.nonEmptyText(entry, "latinFatah", where);
  r.latinKasrah = reader.nonEmptyText(entry, "latinKasrah", where);
  r.latinDommah = reader.nonEmptyText(entry, "latinDommah", where);
  r.latinFatahTain = reader.nonEmptyText(entry, "latinFatahTain", where);
  r.latinKasrahTain = reader.nonEmptyText(entry, "latinKasrahTain", where);
  r.latinDommahTain = reader.nonEmptyText(entry, "latinDommahTain", where);
  // Sukun never comes with tasydid, and alif has no sukun reading.
  r.latinSukun = reader.text(entry, "latinSukun", where);
  const auto tanpaSukun = entry.find("tanpaSukun");
  if (tanpaSukun != entry.end() && !tanpaSukun->is_boolean())
    reader.fail(where + ".tanpaSukun", "is not true or false");
  r.tanpaSukun = tanpaSukun != entry.end() && tanpaSukun->get<bool>();
  return letter;
}

}  // namespace

LetterTable LetterTable::load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw LetterTableError("the letter table " + path + " cannot be opened");
  std::stringstream text;
  text << file.rdbuf();
  return parse(text.str(), path);
}

LetterTable LetterTable::parse(const std::string& text, const std::string& source) {
  const Reader reader(source);
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded())
    throw LetterTableError("the letter table " + source + " is not valid JSON");

  LetterTable table;
  const json& letters = reader.member(document, "letters", "the file");
  if (!letters.is_array() || letters.empty()) reader.fail("letters", "is not a list of letters");
  for (size_t i = 0; i < letters.size(); ++i)
    table.letters.push_back(readLetter(reader, letters[i], "letters[" + std::to_string(i) + "]"));

  const json& marks = reader.member(document, "marks", "the file");
  for (size_t i = 0; i < table.tandaBaca.size(); ++i)
    table.tandaBaca[i] = reader.character(marks, Huruf::kTandaBacaNames[i], "marks");
  table.tasydid = reader.character(marks, "tasydid", "marks");
  return table;
}

std::string LetterTable::defaultPath() { return engine::Assets::path("content/letters.json"); }

std::optional<size_t> LetterTable::indexOf(std::string_view name) const {
  for (size_t i = 0; i < letters.size(); ++i)
    if (letters[i].name == name) return i;
  return std::nullopt;
}

char32_t LetterTable::markFor(Huruf::TandaBaca mark) const {
  const auto index = static_cast<size_t>(mark);
  return index < tandaBaca.size() ? tandaBaca[index] : 0;
}

namespace {
std::shared_ptr<engine::Sprite> glyph(const std::string& font, char32_t c, int pixelSize) {
  return engine::GlyphSprites::shared().glyph(font, c, pixelSize);
}
}  // namespace

std::vector<HurufCollection> LetterTable::withSprites(const std::string& font,
                                                      int pixelSize) const {
  std::vector<HurufCollection> records;
  for (const Letter& letter : letters) {
    records.push_back(letter.readings);
    records.back().hurufSprite = glyph(font, letter.huruf, pixelSize);
  }
  return records;
}

std::array<std::shared_ptr<engine::Sprite>, 7> LetterTable::markSprites(const std::string& font,
                                                                        int pixelSize) const {
  std::array<std::shared_ptr<engine::Sprite>, 7> sprites;
  for (size_t i = 0; i < sprites.size(); ++i) sprites[i] = glyph(font, tandaBaca[i], pixelSize);
  return sprites;
}

std::shared_ptr<engine::Sprite> LetterTable::tasydidSprite(const std::string& font,
                                                           int pixelSize) const {
  return glyph(font, tasydid, pixelSize);
}
