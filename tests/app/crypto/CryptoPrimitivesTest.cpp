// The libcrypto wrappers under the encryption helper, against published vectors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CryptoTestSupport.h"
#include "app/crypto/AesCbc.h"
#include "app/crypto/Base64.h"
#include "app/crypto/CryptoError.h"
#include "app/crypto/Pbkdf2.h"
#include "app/crypto/Utf16.h"

using crypto_test::fromHex;
using crypto_test::toHex;

namespace {

// One published vector. The length of derivedHex also decides how many bytes are asked for, so no
// separate length is kept.
struct Pbkdf2Case {
  std::string password;
  std::string salt;
  int iterations;
  std::string derivedHex;
};

// RFC 6070.
const Pbkdf2Case kRfc6070[] = {
    {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
    {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
    {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
    {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
     "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096,
     "56fa6aa75548099dcc37d7f03425e0c3"},
};

TEST(Pbkdf2Test, MatchesRfc6070) {
  for (const Pbkdf2Case& c : kRfc6070) {
    // Two hex digits make a byte: 40 digits ask for 20 bytes, one SHA-1 output. The 50 digits of
    // the long case ask for 25, which takes a second output cut short, and the 32 of the last one
    // ask for 16.
    const Bytes derived =
        Pbkdf2::deriveSha1(c.password, asBytes(c.salt), c.iterations, c.derivedHex.size() / 2);
    EXPECT_EQ(toHex(derived), c.derivedHex) << "c = " << c.iterations;
  }
}

// SP 800-38A F.2.5, CBC-AES256, first block. The padding block follows it.
TEST(AesCbcTest, MatchesSp80038aFirstBlockAndRoundTrips) {
  const Bytes key = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const Bytes iv = fromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes block = fromHex("6bc1bee22e409f96e93d7e117393172a");

  const Bytes ciphertext = AesCbc::encrypt(key, iv, block);

  // The text is a whole block already, and padding is still added, as a full block of its own: 16
  // bytes become 32. The published vector has no padding, so only the first half is compared with
  // it.
  ASSERT_EQ(ciphertext.size(), 32u);
  EXPECT_EQ(toHex(Bytes(ciphertext.begin(), ciphertext.begin() + 16)),
            "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
  EXPECT_EQ(AesCbc::decrypt(key, iv, ciphertext), block);
}

TEST(AesCbcTest, RejectsBadLengthsAndPaddingWithTheirOwnMessages) {
  const Bytes key(32, 7), iv(16, 9);
  // Five bytes are padded to one block of 16, so the last ciphertext byte changed below belongs to
  // the block that holds the padding.
  const Bytes valid = AesCbc::encrypt(key, iv, Bytes(5, 1));
  const std::string lengthMessage = CryptoError::badCiphertextLength().what();
  const std::string paddingMessage = CryptoError::decryptionFailed().what();

  // None of these is a whole number of blocks with something in them. Zero belongs here because
  // padding makes even an empty text one block long.
  for (size_t length : {0u, 1u, 15u, 17u, 31u}) {
    try {
      AesCbc::decrypt(key, iv, Bytes(length, 0));
      ADD_FAILURE() << "length " << length << " was accepted";
    } catch (const CryptoError& e) {
      EXPECT_EQ(e.what(), lengthMessage) << "length " << length;
    }
  }
  Bytes damaged = valid;
  // One changed bit garbles the whole decrypted block, padding included. Key, IV and text are
  // fixed, so the outcome is the same in each run.
  damaged.back() ^= 0x01;
  try {
    AesCbc::decrypt(key, iv, damaged);
    ADD_FAILURE() << "damaged padding was accepted";
  } catch (const CryptoError& e) {
    EXPECT_EQ(e.what(), paddingMessage);
  }
}

TEST(Base64Test, EncodesAndDecodesStandardText) {
  // The first five give texts with no, two and one padding characters. The bytes fb ff give
  // "+/8=", which uses both symbols of the standard alphabet that the URL-safe one replaces.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xfb\xff", "+/8="},
  };
  for (const auto& [plain, text] : cases) {
    const Bytes bytes(plain.begin(), plain.end());
    EXPECT_EQ(Base64::encode(bytes), text);
    EXPECT_EQ(Base64::decode(text), bytes) << text;
  }
  const Bytes large(200000, 0xA5);  // spans several internal chunks
  EXPECT_EQ(Base64::decode(Base64::encode(large)), large);
}

TEST(Base64Test, RejectsTextThatIsNotStandardBase64) {
  // Wrong lengths, too much padding, white space, padding before the end, and the - and _ of the
  // URL-safe alphabet: the decoder skips or repairs none of them.
  for (const char* text : {"Zg", "Zg=", "Zm9", "Z===", "====", "Zm9v Yg==", "Zm9v\nYg==",
                           "Zg==Zg==", "Zm-v", "Zm_v", "Zm9v=Yg=", "Zg=a"}) {
    EXPECT_THROW(Base64::decode(text), CryptoError) << '"' << text << '"';
  }
}

TEST(Base64Test, ACharacterOutsideTheAlphabetIsFoundWhereverItStands) {
  // Long text is checked in blocks: a bad character in any block, or in the tail.
  const std::string good = Base64::encode(Bytes(300, 0x5A));
  // 300 bytes give 400 characters without padding. The loop stays clear of the last two places,
  // where a '=' could count as padding. Steps of 7 share no factor with a power of two, so the
  // places fall on different offsets within a block.
  for (size_t at = 0; at < good.size() - 2; at += 7)
    for (const char bad : {'-', ' ', '\0', '\x80', '='}) {
      std::string text = good;
      text[at] = bad;
      EXPECT_THROW(Base64::decode(text), CryptoError) << "at " << at;
    }
}

TEST(Utf16Test, EncodesLittleEndianWithoutMarkAndBack) {
  // Given as bytes with the low one first: U+0628 is 28 06. U+1F600 lies beyond 16 bits and
  // becomes the pair D83D DE00, stored as 3d d8 00 de.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"Ab", "41006200"},
      {"\u0628", "2806"},          // ba
      {"\U0001F600", "3dd800de"},  // a surrogate pair
  };
  for (const auto& [text, hex] : cases) {
    EXPECT_EQ(toHex(Utf16::fromUtf8(text)), hex);
    EXPECT_EQ(Utf16::toUtf8(fromHex(hex)), text);
  }
}

TEST(Utf16Test, AsciiRunsOfAnyLengthAroundOtherLettersComeOutTheSame) {
  // ASCII goes eight at a time: every length of run before and after each kind of letter.
  for (const std::string& other :
       {std::string("\u00e9"), std::string("\u0628"), std::string("\U0001F600")})
    for (size_t before = 0; before <= 17; ++before)
      for (size_t after : {0, 1, 7, 8, 9, 16}) {
        const std::string text = std::string(before, 'k') + other + std::string(after, 'q');
        const Bytes utf16 = Utf16::fromUtf8(text);
        // An ASCII letter takes two bytes, and so does the other letter unless its UTF-8 is four
        // bytes long, which means a surrogate pair of four. With 3 before, 8 after and U+0628
        // between them that is 22 + 2 = 24.
        EXPECT_EQ(utf16.size(), 2 * (before + after) + (other.size() == 4 ? 4 : 2)) << text;
        EXPECT_EQ(utf16[0], before ? 'k' : utf16[0]);
        EXPECT_EQ(Utf16::toUtf8(utf16), text);
      }
}

TEST(Utf16Test, RejectsInvalidUtf8AndReplacesInvalidUtf16) {
  // In order: a continuation byte alone, two overlong forms, an encoded surrogate, a value above
  // U+10FFFF, a sequence cut short, and a byte that UTF-8 never uses, after a valid letter.
  for (const char* text : {"\x80", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                           "\xe2\x82", "a\xff"}) {
    EXPECT_THROW(Utf16::fromUtf8(text), CryptoError) << toHex(Bytes(text, text + strlen(text)));
  }
  // The two directions differ: bad UTF-8 throws, while bad UTF-16 is decoded with U+FFFD in place
  // of each broken part and the rest kept.
  const std::string replacement = "\uFFFD";
  EXPECT_EQ(Utf16::toUtf8(fromHex("00d8")), replacement);            // lone high surrogate
  EXPECT_EQ(Utf16::toUtf8(fromHex("00dc4100")), replacement + "A");  // lone low surrogate
  EXPECT_EQ(Utf16::toUtf8(fromHex("410042")), "A" + replacement);    // odd byte count
  // A high surrogate before a letter that is not its partner, or before a whole pair.
  EXPECT_EQ(Utf16::toUtf8(fromHex("00d82806")), replacement + "\u0628");
  // The first D800 has no partner and is replaced, the pair after it is kept whole, and the single
  // byte 41 at the end is half a unit and is replaced too.
  EXPECT_EQ(Utf16::toUtf8(fromHex("00d83dd800de41")), replacement + "\U0001F600" + replacement);
}

}  // namespace
