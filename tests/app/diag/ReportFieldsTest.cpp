/*
 * Checks, through a table of inputs and byte caps, how ReportFields::fit shortens text and repairs
 * malformed bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/diag/ReportFields.h"

namespace {

TEST(ReportFieldsTest, FitKeepsValidTextWithinItsCapAndCutsBetweenCharacters) {
  const std::string ba = "\u0628";  // two bytes
  struct Case {
    const char* name;
    std::string text;
    size_t maxBytes;
    std::string fitted;
  };
  // With a cap of 10 the 6-byte mark leaves 4 bytes of text: "0123" fills them, while "012" plus a
  // two-byte letter needs 5, so that cut falls after "012".
  const Case cases[] = {
      {"short and valid", "X", 16, "X"},
      {"exactly at the cap", "0123456789", 10, "0123456789"},
      {"cut, with the mark", "0123456789abc", 10, "0123 [cut]"},
      {"cut before a character that would straddle it", "012" + ba + ba + ba + ba, 10, "012 [cut]"},
      {"malformed bytes replaced",
       "a\xff"
       "b\xc3",
       16, "a\uFFFDb\uFFFD"},
      {"a cap below the mark", "0123456789", 3, ""},
  };
  for (const Case& c : cases) {
    const std::string fitted = ReportFields::fit(c.text, c.maxBytes);
    EXPECT_EQ(fitted, c.fitted) << c.name;
    EXPECT_LE(fitted.size(), c.maxBytes) << c.name;
  }
}

}  // namespace
