/*
 * Tables of byte strings and characters are run through the static decode, isValid, repaired and
 * encode functions of Utf8. Decoding takes a position that moves only on success, repair puts
 * U+FFFD where bytes are malformed, and encoding throws for values that are not characters. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Utf8.h"

namespace {

using engine::Utf8;

TEST(Utf8Test, DecodesOnlyWellFormedCharactersAndLeavesThePlaceOtherwise) {
  struct Case {
    const char* name;
    std::string text;
    char32_t c;  // 0: refused
    size_t length;
  };
  const Case cases[] = {
      {"ASCII", "a!", U'a', 1},
      {"two bytes", "\u0628x", U'\u0628', 2},
      {"four bytes", "\U0001F600", U'\U0001F600', 4},
      {"stray continuation", "\x80", 0, 0},
      {"overlong slash", "\xc0\xaf", 0, 0},
      {"surrogate", "\xed\xa0\x80", 0, 0},
      {"past U+10FFFF", "\xf4\x90\x80\x80", 0, 0},
      {"cut short", "\xe2\x82", 0, 0},
      {"lead before ASCII",
       "\xd8"
       "a",
       0, 0},
      {"empty", "", 0, 0},
  };
  for (const Case& c : cases) {
    // A refused case has length 0, so the same comparison also shows that the position stayed at
    // the start.
    size_t at = 0;
    char32_t decoded = 0;
    EXPECT_EQ(Utf8::decode(c.text, at, decoded), c.c != 0) << c.name;
    EXPECT_EQ(decoded, c.c) << c.name;
    EXPECT_EQ(at, c.length) << c.name;
    // Empty text has no character to decode, yet it counts as valid.
    EXPECT_EQ(Utf8::isValid(c.text), c.c != 0 || c.text.empty()) << c.name;
  }
}

TEST(Utf8Test, RepairReplacesEachMalformedSequenceAndKeepsTheRest) {
  EXPECT_EQ(Utf8::repaired("ba \u0628"), "ba \u0628");
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xfe
  // escape.
  EXPECT_EQ(Utf8::repaired("a\xff\xfe"
                           "b"),
            "a\uFFFD\uFFFDb");
  EXPECT_EQ(Utf8::repaired("\xe2\x82"
                           "a"),
            "\uFFFDa");  // one mark for the cut-short sequence
  EXPECT_EQ(Utf8::repaired("x\xf0\x9f\x98"), "x\uFFFD");
  EXPECT_TRUE(Utf8::isValid(Utf8::repaired("\xc0\xaf\xed\xa0\x80\x80")));
}

TEST(Utf8Test, EncodesCharactersAndRefusesWhatIsNotOne) {
  EXPECT_EQ(Utf8::encode(U'b'), "b");
  EXPECT_EQ(Utf8::encode(U'\u0628'), "\u0628");
  EXPECT_EQ(Utf8::encode(U'\U0001F600'), "\U0001F600");
  // 0xD800 is a surrogate and 0x110000 is one past the last code point, U+10FFFF.
  EXPECT_THROW(Utf8::encode(0xD800), std::invalid_argument);
  EXPECT_THROW(Utf8::encode(0x110000), std::invalid_argument);
}

}  // namespace
