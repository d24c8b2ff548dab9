/*
 * Checks that missing and unknown fonts raise a FontError that names them, that Arabic letters
 * join when shaped, and that Arabic text is told from Latin.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphSprites.h"
#include "support/core/Program.h"

using namespace engine;

namespace {

// Empty text means that no FontError came; other exceptions pass through and fail the test.
std::string errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const FontError& e) {
    return e.what();
  }
  return "";
}

TEST(FontLibraryTest, MissingFontFileIsAnErrorNamingThePath) {
  testing_support::TempDir noFonts;
  const auto& folder = noFonts.path();
  FontLibrary fonts(folder.string());
  GlyphSprites sprites(fonts);
  for (const std::string& name : FontLibrary::names()) {
    const std::string path = (folder / (name + ".ttf")).string();
    EXPECT_NE(errorOf([&] { fonts.font(name, 40); }).find("\"" + path + "\""), std::string::npos)
        << name;
    EXPECT_NE(errorOf([&] { sprites.glyph(name, U'a', 40); }).find(path), std::string::npos)
        << name;
  }
}

TEST(FontLibraryTest, UnknownFontNameIsAnError) {
  const std::string error = errorOf([] { FontLibrary::shared().font("comic", 40); });
  EXPECT_NE(error.find("\"comic\""), std::string::npos) << error;
}

TEST(FontLibraryTest, ArabicLettersJoinWhenShaped) {
  TTF_Font& font = FontLibrary::shared().font("arabic", 100);
  const std::string one = "\u0628", three = "\u0628\u0628\u0628";
  int oneWidth = 0, threeWidth = 0, height = 0;
  // The font is shared, so it is prepared for each string before that string is measured. Three
  // letters left unjoined would be about 3 * oneWidth wide, which the limit of 2 * oneWidth rules
  // out.
  FontLibrary::prepareFor(font, one);
  TTF_SizeUTF8(&font, one.c_str(), &oneWidth, &height);
  FontLibrary::prepareFor(font, three);
  TTF_SizeUTF8(&font, three.c_str(), &threeWidth, &height);
  // Initial, medial and final forms are narrower than three isolated letters.
  EXPECT_LT(threeWidth, 2 * oneWidth);
}

TEST(FontLibraryTest, TellsArabicTextFromLatin) {
  struct Case {
    const char* text;
    bool arabic;
  };
  // One Arabic letter among Latin ones is enough, while é, though outside ASCII, is not Arabic.
  for (const Case& c : {Case{"Geser", false}, Case{"\u0628\u064E", true}, Case{"ba \u0628", true},
                        Case{"", false}, Case{"caf\u00e9", false}})
    EXPECT_EQ(FontLibrary::hasArabic(c.text), c.arabic) << c.text;
}

}  // namespace
