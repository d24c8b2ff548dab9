/*
 * Checks the derived key stream against a published vector, drawn once whole and then split in
 * two.
 */
#include <gtest/gtest.h>

#include "CryptoTestSupport.h"
#include "app/crypto/PasswordDeriveBytes.h"

using crypto_test::toHex;

namespace {

// The published vector of the extended scheme: "mono", 20 zero bytes, 100 iterations.
const char* const kMonoVector =
    "880aae0a41610278fde2709f251314281fc7d9729aaeca3fbd31b4f0bd8e5b98"
    "f6556c3e548bf3734d3f9bf8eeaa95ed";

TEST(PasswordDeriveBytesTest, MatchesThePublishedVectorInOneDraw) {
  PasswordDeriveBytes derive("mono", Bytes(20, 0), 100);
  EXPECT_EQ(toHex(derive.getBytes(48)), kMonoVector);
}

TEST(PasswordDeriveBytesTest, ReadsOneContinuousStreamAcrossDraws) {
  // The splits lie on and beside the 20-byte mark, at 32, and one byte from either end; the second
  // draw must carry on at the exact byte where the first stopped.
  for (size_t first : {1u, 19u, 20u, 21u, 32u, 47u}) {
    PasswordDeriveBytes derive("mono", Bytes(20, 0), 100);
    Bytes drawn = derive.getBytes(first);
    const Bytes rest = derive.getBytes(48 - first);
    drawn.insert(drawn.end(), rest.begin(), rest.end());
    EXPECT_EQ(toHex(drawn), kMonoVector) << "first draw of " << first;
  }
}

}  // namespace
