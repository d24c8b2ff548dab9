/*
 * Opens fonts on demand by name and pixel size, and hands out references into a map of open ones.
 * font() resolves the name, takes the file's bytes from a cache shared by all sizes and opens the
 * font over that memory, first closing the least recently used one when the map is full. A
 * returned reference therefore holds only until closeAll() or a later font() call that closes it.
 */
#include "engine/render/FontLibrary.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Utf8.h"

namespace engine {

namespace {
// Sizes in use stay open; a window being resized makes new ones, so old ones go.
constexpr size_t kMaxOpenFonts = 48;
// SDL reads memory of an int's size; no font comes near it.
constexpr size_t kMaxFontFileBytes = 64 << 20;

bool isArabicCodepoint(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
         (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF);
}

// Calls fn for each character until it returns true; malformed bytes are skipped.
template <class Fn>
void forEachCodepoint(std::string_view utf8, Fn fn) {
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    // On success decode() itself moves i on; on failure one byte is stepped over, so the loop
    // still ends.
    if (!Utf8::decode(utf8, i, c)) {
      ++i;
      continue;
    }
    if (fn(c)) return;
  }
}
}  // namespace

FontLibrary::FontLibrary(std::string folder) : folder_(std::move(folder)) {
  if (TTF_Init() != 0) throw FontError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // The fonts must close before TTF_Quit(); left to the member's own destruction, they would close
  // after it.
  fonts_.clear();
  TTF_Quit();
}

FontLibrary& FontLibrary::shared() {
  static FontLibrary library;
  return library;
}

const std::vector<std::string>& FontLibrary::names() {
  static const std::vector<std::string> names{"arabic", "latin", "latin-bold"};
  return names;
}

std::string FontLibrary::pathOf(const std::string& name) const {
  const auto& known = names();
  if (std::find(known.begin(), known.end(), name) == known.end())
    throw FontError("there is no font named \"" + name + "\" (fonts: arabic, latin, latin-bold)");
  const std::string file = name + ".ttf";
  return folder_.empty() ? Assets::path("fonts/" + file)
                         : (std::filesystem::path(folder_) / file).string();
}

TTF_Font& FontLibrary::font(const std::string& name, int pixelSize) {
  // Clamped before the key is built, so sizes 0 and 1 share one entry.
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const auto key = std::make_pair(name, pixelSize);
  auto found = fonts_.find(key);
  if (found == fonts_.end()) {
    const std::string path = pathOf(name);
    FontFile bytes = file(path);
    FontPtr opened(TTF_OpenFontRW(
        SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, pixelSize));
    if (!opened) throw FontError("cannot open the font file \"" + path + "\": " + TTF_GetError());
    // Labels and glyphs are drawn large enough that hinting shows nothing, and
    // running a font's hinting program costs up to half a label's time.
    TTF_SetFontHinting(opened.get(), TTF_HINTING_NONE);
    // Makes room before the new font goes in: its lastUse is still 0, so it would be the one
    // dropped.
    if (fonts_.size() >= kMaxOpenFonts) dropLeastRecentlyUsed();
    found = fonts_.emplace(key, Open{std::move(bytes), std::move(opened)}).first;
  }
  found->second.lastUse = ++uses_;
  return *found->second.font;
}

FontLibrary::FontFile FontLibrary::file(const std::string& path) {
  // The map holds weak pointers, so the bytes live only while some open size uses them; after that
  // the file is read again.
  if (FontFile kept = files_[path].lock()) return kept;
  try {
    auto bytes =
        std::make_shared<const std::vector<uint8_t>>(Assets::read(path, kMaxFontFileBytes));
    files_[path] = bytes;
    return bytes;
  } catch (const AssetError& e) {
    throw FontError("cannot open the font file \"" + path + "\": " + e.detail());
  }
}

void FontLibrary::dropLeastRecentlyUsed() {
  auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
    return a.second.lastUse < b.second.lastUse;
  });
  if (oldest != fonts_.end()) fonts_.erase(oldest);
}

bool FontLibrary::hasArabic(std::string_view utf8) {
  bool found = false;
  // The assignment is meant: its value is kept in found and also stops the walk at the first
  // Arabic letter.
  forEachCodepoint(utf8, [&](char32_t c) { return found = isArabicCodepoint(c); });
  return found;
}

// The settings stay on the font between calls, so both branches set direction and script. One
// Arabic letter is enough to turn the whole text right to left.
void FontLibrary::prepareFor(TTF_Font& font, std::string_view text) {
  if (hasArabic(text)) {
    TTF_SetFontDirection(&font, TTF_DIRECTION_RTL);
    TTF_SetFontScriptName(&font, "Arab");
  } else {
    TTF_SetFontDirection(&font, TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(&font, "Latn");
  }
}

}  // namespace engine
