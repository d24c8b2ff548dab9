#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/SdlHandles.h"

namespace engine {

// A font that cannot be used: an unknown name, a missing or unreadable file.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Resolves the font names labels use ("arabic", "latin", "latin-bold") to the
// files NAME.ttf in a folder, and keeps each font open per pixel size.
class FontLibrary {
 public:
  // FOLDER holds the font files; empty means the asset folder's fonts/.
  explicit FontLibrary(std::string folder = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The library over the asset folder, shared by renderers and glyph sprites.
  static FontLibrary& shared();
  static const std::vector<std::string>& names();

  // The file behind NAME; throws FontError for a name that is not a font.
  std::string pathOf(const std::string& name) const;
  // NAME at PIXELSIZE (clamped to 1..kMaxPixelSize), opened on first use from
  // the font file's bytes (engine::Assets::read). Throws FontError naming the
  // file when it cannot be read or opened.
  TTF_Font& font(const std::string& name, int pixelSize);

  // Closes every font, with the glyphs each keeps; they open again when next
  // asked for. A scene that goes takes its sizes with it this way.
  void closeAll() { fonts_.clear(); }
  size_t openCount() const { return fonts_.size(); }

  // Shapes TEXT right to left as Arabic when it has Arabic letters, otherwise
  // left to right as Latin; call before measuring or rendering TEXT.
  static void prepareFor(TTF_Font& font, std::string_view text);
  static bool hasArabic(std::string_view utf8);

  static constexpr int kMaxPixelSize = 2048;

 private:
  using FontFile = std::shared_ptr<const std::vector<uint8_t>>;
  struct Open {
    FontFile file;  // SDL_ttf reads the font from these bytes while it is open
    FontPtr font;
    uint64_t lastUse = 0;
  };
  // The bytes of the font file at PATH, read once for all its open sizes.
  FontFile file(const std::string& path);
  void dropLeastRecentlyUsed();

  std::string folder_;
  std::map<std::pair<std::string, int>, Open> fonts_;
  std::map<std::string, std::weak_ptr<const std::vector<uint8_t>>> files_;
  uint64_t uses_ = 0;
};

}  // namespace engine
