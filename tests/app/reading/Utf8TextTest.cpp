/*
 * Checks that text is handled by whole UTF-8 characters and not by bytes, including empty,
 * cut-short and stray input.
 */
#include <gtest/gtest.h>

#include "app/reading/Utf8Text.h"

namespace {

TEST(Utf8TextTest, DoublesTheWholeFirstCharacter) {
  struct Case {
    const char* text;
    const char* doubled;
  };
  // The last literals are split after \xFF because a hex escape runs on through every hex digit
  // and would swallow the "a".
  const Case cases[] = {
      {"ba", "bba"},
      {"'a", "''a"},
      {"kho", "kkho"},
      {"ṭa", "ṭṭa"},
      {"ā", "āā"},
      {"\xF0\x9F\x98\x80x", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80x"},
      {"", ""},
      {"\xFF"
       "a",
       "\xFF\xFF"
       "a"},  // a stray byte counts as one
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8Text::firstCharacterDoubled(c.text), c.doubled) << c.text;
}

// Anything but one complete character yields an empty result, which tests as false.
TEST(Utf8TextTest, SingleCharacterOnlyForExactlyOne) {
  EXPECT_EQ(Utf8Text::singleCharacter("ب"), U'\u0628');
  EXPECT_EQ(Utf8Text::singleCharacter("a"), U'a');
  EXPECT_EQ(Utf8Text::singleCharacter("\xF0\x9F\x98\x80"), U'\U0001F600');
  EXPECT_FALSE(Utf8Text::singleCharacter(""));
  EXPECT_FALSE(Utf8Text::singleCharacter("بت"));
  EXPECT_FALSE(Utf8Text::singleCharacter("\xD8"));  // cut short
  EXPECT_FALSE(Utf8Text::singleCharacter("\x80"));
}

}  // namespace
