#pragma once

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/content/ContentJson.h"
#include "app/reading/Huruf.h"
#include "app/reading/HurufCollection.h"

// The letter table of content/letters.json: each letter's character, name and
// seven Latin readings, and the characters of the eight marks. Shared by the
// reading lesson and the writing screens.
class LetterTable {
 public:
  struct Letter {
    char32_t huruf = 0;
    std::string name;
    HurufCollection readings;  // without a picture until withSprites()
  };

  std::vector<Letter> letters;
  // The marks' characters by the value of Huruf::TandaBaca.
  std::array<char32_t, 7> tandaBaca{};
  char32_t tasydid = 0;

  // Reads and checks a table file (an asset path, engine::Assets::read); throws
  // LetterTableError naming the file, the entry and what is wrong with it.
  static LetterTable load(const std::string& path);
  // The same for text already read; SOURCE names it in errors.
  static LetterTable parse(const std::string& text, const std::string& source);
  // The table the app ships with.
  static std::string defaultPath();

  // Where the letter named NAME ("ba") stands in the table, or nothing.
  std::optional<size_t> indexOf(std::string_view name) const;
  char32_t markFor(Huruf::TandaBaca mark) const;
  // The records with a glyph sprite of each letter from FONT at PIXELSIZE.
  // Throws engine::FontError when the font cannot draw a letter.
  std::vector<HurufCollection> withSprites(const std::string& font, int pixelSize) const;
  // Glyph sprites of the seven marks, by the value of Huruf::TandaBaca, and of tasydid.
  std::array<std::shared_ptr<engine::Sprite>, 7> markSprites(const std::string& font,
                                                             int pixelSize) const;
  std::shared_ptr<engine::Sprite> tasydidSprite(const std::string& font, int pixelSize) const;
};

class LetterTableError : public ContentError {
 public:
  using ContentError::ContentError;
};
