/*
 * Checks that hex text decodes in whole pairs or not at all, and that empty text gives empty bytes
 * rather than a failure.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Hex.h"

namespace {

using engine::Hex;
using Bytes = std::vector<uint8_t>;

TEST(HexTest, DecodesPairsOfDigitsInEitherCaseAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<Bytes> bytes;
  };
  const Case cases[] = {
      {"", Bytes{}},
      {"00ff7A", Bytes{0x00, 0xff, 0x7a}},
      {"DeadBEEF", Bytes{0xde, 0xad, 0xbe, 0xef}},
      {"abc", std::nullopt},   // odd: half a byte
      {"0g", std::nullopt},    // not a digit
      {"0x1f", std::nullopt},  // no prefix
      {" 1f", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex::decode(c.text), c.bytes) << c.text;
  EXPECT_EQ(Hex::digit('F'), 15);
  // In ASCII '/' comes just before '0' and ':' just after '9', so these catch a range that is off
  // by one.
  EXPECT_EQ(Hex::digit('/'), -1);
  EXPECT_EQ(Hex::digit(':'), -1);
}

}  // namespace
