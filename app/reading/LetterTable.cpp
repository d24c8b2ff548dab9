/*
 * Turns the letter JSON into a checked LetterTable and, on request, into records with pictures.
 * load() and parse() differ only in where the text comes from: both hand a ContentJson to read(),
 * which takes the letters first and then the marks. The file's order is kept, so a letter's place
 * there is its index in the table and in the records. Sprites come later, from a font and size the
 * caller picks.
 */
#include "app/reading/LetterTable.h"

#include <nlohmann/json.hpp>

#include "app/content/ContentJson.h"
#include "engine/core/Assets.h"
#include "engine/render/GlyphSprites.h"

namespace {

using nlohmann::json;

const ContentWording kWording{"the letter table", "cannot be opened", "is not valid JSON",
                              "is not usable"};

// A reading shown with every vowel and tanwin form, doubled under tasydid.
std::string vowelReading(const ContentJson& content, const json& entry, const std::string& key,
                         const std::string& where) {
  std::string value = content.label(entry, key, where);
  if (value.empty())
    content.fail(ContentJson::at(where, key),
                 "is empty; it is doubled when the letter takes tasydid");
  return value;
}

// Fills everything but the picture: hurufSprite stays null until withSprites() sets it on a copy.
LetterTable::Letter readLetter(const ContentJson& content, const json& entry,
                               const std::string& where) {
  LetterTable::Letter letter;
  letter.huruf = content.character(entry, "huruf", where);
  letter.name = content.label(entry, "name", where);
  HurufCollection& r = letter.readings;
  r.latinFatah = vowelReading(content, entry, "latinFatah", where);
  r.latinKasrah = vowelReading(content, entry, "latinKasrah", where);
  r.latinDommah = vowelReading(content, entry, "latinDommah", where);
  r.latinFatahTain = vowelReading(content, entry, "latinFatahTain", where);
  r.latinKasrahTain = vowelReading(content, entry, "latinKasrahTain", where);
  r.latinDommahTain = vowelReading(content, entry, "latinDommahTain", where);
  // Sukun never comes with tasydid, and alif has no sukun reading.
  r.latinSukun = content.label(entry, "latinSukun", where);
  // The key may be left out, which means false. If it is there it must be a real boolean: 0 or
  // null is refused, not converted.
  const auto tanpaSukun = entry.find("tanpaSukun");
  if (tanpaSukun != entry.end() && !tanpaSukun->is_boolean())
    content.fail(ContentJson::at(where, "tanpaSukun"), "is not true or false");
  r.tanpaSukun = tanpaSukun != entry.end() && tanpaSukun->get<bool>();
  return letter;
}

LetterTable read(const ContentJson& content) {
  const json& document = content.document();
  LetterTable table;
  const json& letters = content.member(document, "letters", "");
  // An empty list is refused as well, since drawing a random letter needs at least one.
  if (!letters.is_array() || letters.empty()) content.fail("letters", "is not a list of letters");
  for (size_t i = 0; i < letters.size(); ++i)
    table.letters.push_back(readLetter(content, letters[i], ContentJson::at("letters", i)));

  const json& marks = content.member(document, "marks", "");
  // Position i in kTandaBacaNames gives the JSON key and also the slot in tandaBaca. markFor()
  // indexes that array by the enum's value, so the names must stand in the enum's order.
  for (size_t i = 0; i < table.tandaBaca.size(); ++i)
    table.tandaBaca[i] = content.character(marks, Huruf::kTandaBacaNames[i], "marks");
  table.tasydid = content.character(marks, "tasydid", "marks");
  return table;
}

}  // namespace

LetterTable LetterTable::load(const std::string& path) {
  // Reading the file and checking it both happen inside the lambda, so a content error from either
  // step reaches the caller as LetterTableError.
  return ContentJson::reportedAs<LetterTableError>(
      [&] { return read(ContentJson::load(path, kWording)); });
}

LetterTable LetterTable::parse(const std::string& text, const std::string& source) {
  return ContentJson::reportedAs<LetterTableError>(
      [&] { return read(ContentJson::parse(text, source, kWording)); });
}

std::string LetterTable::defaultPath() { return engine::Assets::path("content/letters.json"); }

std::optional<size_t> LetterTable::indexOf(std::string_view name) const {
  // The match is exact, including case. Loading does not check for repeated names; with two alike,
  // the first is found.
  for (size_t i = 0; i < letters.size(); ++i)
    if (letters[i].name == name) return i;
  return std::nullopt;
}

char32_t LetterTable::markFor(Huruf::TandaBaca mark) const {
  const auto index = static_cast<size_t>(mark);
  // A value outside the seven gives 0 instead of reading past the array.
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
    // The picture goes on the copy, so the table itself stays without sprites and can serve
    // several fonts and sizes.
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
