/*
 * Checks string and byte encryption against known ciphertexts, by round trips, and by the errors
 * raised for bad ciphertext, bad text and missing secrets. The fixture empties the three
 * environment variables first and then fills the global settings, because a variable overrides its
 * setting. Calls that omit a key or salt draw on those settings, so changing a secret in
 * CryptoTestSupport.h changes the expected ciphertexts too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "CryptoTestSupport.h"
#include "app/crypto/CryptoError.h"
#include "app/crypto/LumovaraHelper.h"
#include "engine/core/Settings.h"

using crypto_test::fromHex;
using crypto_test::kPassPhrase;
using crypto_test::kSaltText;
using crypto_test::kStringSaltHex;
using crypto_test::ScopedEnvironment;
using crypto_test::toHex;

namespace {

const char* const kSecretVariables[] = {"HIJAIYAH_PASS_PHRASE", "HIJAIYAH_SALT_TEXT",
                                        "HIJAIYAH_STRING_SALT"};

// Secrets set through the settings, with the environment cleared so that a
// developer's own variables cannot change the outcome.
class LumovaraHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The guards live in cleared_ until the fixture object is destroyed, after TearDown, so the
    // variables stay unset for the whole test body. They are held by pointer because
    // ScopedEnvironment can be neither copied nor moved.
    for (const char* name : kSecretVariables)
      cleared_.push_back(std::make_unique<ScopedEnvironment>(name, std::nullopt));
    configureSecrets();
  }
  void TearDown() override { settings().reset(); }

  static engine::Settings& settings() { return engine::Settings::global(); }

  static void configureSecrets() {
    settings().reset();
    settings().set("crypto.passPhrase", kPassPhrase);
    settings().set("crypto.saltText", kSaltText);
    settings().set("crypto.stringSalt", kStringSaltHex);
  }

  static std::string messageOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const CryptoError& e) {
      return e.what();
    }
    return "(no error)";
  }

 private:
  std::vector<std::unique_ptr<ScopedEnvironment>> cleared_;
};

// Computed apart from this code, with Python's hashlib and the openssl command.
TEST_F(LumovaraHelperTest, MatchesIndependentlyComputedCiphertexts) {
  EXPECT_EQ(LumovaraHelper::EncryptString("Salām سلام"),
            "q8Nx0/8D29dunELz8S2QCtN4stR7DcBw6jXUjrZSk2g=");
  Bytes counting(20);
  std::iota(counting.begin(), counting.end(), 0);
  EXPECT_EQ(toHex(LumovaraHelper::EncryptBytes(counting)),
            "4a4b33ee3a5e5aa4644858afb2f4fc0df299fc9b81e516cf27739dffc2d75087");
}

TEST_F(LumovaraHelperTest, EmptyStringIsOneBlockOfBase64) {
  const std::string text = LumovaraHelper::EncryptString("");
  // An empty text still gets a whole block of padding: 16 bytes are five groups of three plus one
  // byte, so 5 * 4 + 4 = 24 characters, ending in two equals signs.
  EXPECT_EQ(text.size(), 24u);
  EXPECT_TRUE(text.ends_with("=="));
}

TEST_F(LumovaraHelperTest, StringsRoundTrip) {
  const std::string texts[] = {
      "",
      "Hello, world! 0123456789",
      "\u0628\u0650\u0633\u0652\u0645\u0650 \u0627\u0644\u0644\u0651\u0670\u0647\u0650",
      "emoji \U0001F600 outside the basic plane",
      std::string(100000, 'x') + "\u062D",
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(LumovaraHelper::DecryptString(LumovaraHelper::EncryptString(text)), text);
    EXPECT_EQ(LumovaraHelper::DecryptString(LumovaraHelper::EncryptString(text, "other key"),
                                            "other key"),
              text);
  }
}

TEST_F(LumovaraHelperTest, BlanksInPlaceOfPlusStillDecrypt) {
  // Find a text whose ciphertext holds a "+", to be sure the repair is used.
  for (int i = 0;; ++i) {
    const std::string text = "message " + std::to_string(i);
    std::string encrypted = LumovaraHelper::EncryptString(text);
    if (encrypted.find('+') == std::string::npos) continue;
    std::replace(encrypted.begin(), encrypted.end(), '+', ' ');
    EXPECT_EQ(LumovaraHelper::DecryptString(encrypted), text);
    break;
  }
}

TEST_F(LumovaraHelperTest, SixteenBytesBecomeThirtyTwoAndComeBack) {
  const Bytes input = fromHex("00112233445566778899aabbccddeeff");
  const Bytes encrypted = LumovaraHelper::EncryptBytes(input);
  EXPECT_EQ(encrypted.size(), 32u);
  EXPECT_EQ(LumovaraHelper::DecryptBytes(encrypted), input);
  // Padding adds 1 to 16 bytes, so a length that is already a multiple of 16 gains a full block: 0
  // gives 16, 15 gives 16, 17 gives 32 and 1000 gives 1008.
  for (size_t length : {0u, 1u, 15u, 17u, 1000u}) {
    const Bytes bytes(length, 0x5A);
    const Bytes sealed = LumovaraHelper::EncryptBytes(bytes, "pass", "salt");
    EXPECT_EQ(sealed.size(), (length / 16 + 1) * 16);
    EXPECT_EQ(LumovaraHelper::DecryptBytes(sealed, "pass", "salt"), bytes);
  }
}

TEST_F(LumovaraHelperTest, EncryptionIsDeterministicAndDependsOnEveryInput) {
  const Bytes input(40, 0x33);
  EXPECT_EQ(LumovaraHelper::EncryptBytes(input), LumovaraHelper::EncryptBytes(input));
  EXPECT_EQ(LumovaraHelper::EncryptString("abc"), LumovaraHelper::EncryptString("abc"));
  // Passing the configured pass phrase must equal leaving it out. The nullopt further down keeps
  // that default while only the salt changes.
  EXPECT_EQ(LumovaraHelper::EncryptBytes(input), LumovaraHelper::EncryptBytes(input, kPassPhrase));
  EXPECT_NE(LumovaraHelper::EncryptBytes(input), LumovaraHelper::EncryptBytes(input, "x"));
  EXPECT_NE(LumovaraHelper::EncryptBytes(input),
            LumovaraHelper::EncryptBytes(input, std::nullopt, "other salt"));
}

TEST_F(LumovaraHelperTest, WrongSecretNeverYieldsThePlaintext) {
  const Bytes secretBytes(48, 0x42);
  const std::string secretText = "rahasia";
  const Bytes sealedBytes = LumovaraHelper::EncryptBytes(secretBytes);
  const std::string sealedText = LumovaraHelper::EncryptString(secretText);
  for (int i = 0; i < 20; ++i) {
    const std::string wrong = "wrong" + std::to_string(i);
    // A wrong key usually breaks the padding and throws, but garbage can end in valid padding by
    // chance. Both outcomes pass, hence the empty handlers; getting the plaintext back is what
    // fails.
    try {
      EXPECT_NE(LumovaraHelper::DecryptBytes(sealedBytes, wrong), secretBytes);
    } catch (const CryptoError&) {
    }
    try {
      EXPECT_NE(LumovaraHelper::DecryptBytes(sealedBytes, std::nullopt, wrong), secretBytes);
    } catch (const CryptoError&) {
    }
    try {
      EXPECT_NE(LumovaraHelper::DecryptString(sealedText, wrong), secretText);
    } catch (const CryptoError&) {
    }
  }
}

TEST_F(LumovaraHelperTest, BadCiphertextRaisesAClearError) {
  const std::string badBase64 = CryptoError::invalidBase64().what();
  const std::string badLength = CryptoError::badCiphertextLength().what();
  const std::string failed = CryptoError::decryptionFailed().what();
  const std::string sealed = LumovaraHelper::EncryptString("abc");
  std::string tampered = sealed;
  // The 16-byte block is 24 characters, and character 20 carries the upper six bits of its last
  // byte, so swapping it alters the ciphertext while the base64 stays valid. The secrets and the
  // text are fixed, so the outcome is the same on each run.
  tampered[20] = tampered[20] == 'A' ? 'B' : 'A';  // last block: padding no longer holds

  // The four-character text and the empty one are valid base64, for three and zero bytes, so they
  // fail on length. Cutting sealed to 22 characters removes its two equals signs, which makes it
  // bad base64 and not a short ciphertext.
  const std::pair<std::string, std::string> cases[] = {
      {"not base64!", badBase64},
      {"YWJj", badLength},
      {"", badLength},
      {sealed + "=", badBase64},
      {sealed.substr(0, 22), badBase64},
      {tampered, failed},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(messageOf([&] { LumovaraHelper::DecryptString(text); }), expected) << text;

  EXPECT_EQ(messageOf([] { LumovaraHelper::DecryptBytes(Bytes(33, 1)); }), badLength);
  EXPECT_EQ(messageOf([] { LumovaraHelper::DecryptBytes(Bytes(32, 1)); }), failed);
}

TEST_F(LumovaraHelperTest, BadInputTextRaises) {
  EXPECT_THROW(LumovaraHelper::EncryptString("\xff"), CryptoError);
  EXPECT_THROW(LumovaraHelper::EncryptBytes(Bytes(3, 1), "pass", "gar\xc3\xa7on"), CryptoError);
}

struct SecretCase {
  const char* key;
  const char* variable;
  std::function<void()> call;
};

TEST_F(LumovaraHelperTest, MissingDefaultSecretNamesTheSettingButNeverAValue) {
  // Each call needs the one secret that is blanked. DecryptBytes gets empty data, so the missing
  // secret must be reported ahead of the bad length, and an explicit key for EncryptString still
  // leaves the string salt to be looked up.
  const SecretCase cases[] = {
      {"crypto.passPhrase", "HIJAIYAH_PASS_PHRASE", [] { LumovaraHelper::EncryptString("a"); }},
      {"crypto.passPhrase", "HIJAIYAH_PASS_PHRASE", [] { LumovaraHelper::DecryptBytes({}); }},
      {"crypto.saltText", "HIJAIYAH_SALT_TEXT", [] { LumovaraHelper::EncryptBytes({}, "p"); }},
      {"crypto.stringSalt", "HIJAIYAH_STRING_SALT",
       [] { LumovaraHelper::EncryptString("a", "explicit key"); }},
  };
  for (const SecretCase& c : cases) {
    // Puts back the secret blanked by the case before, or its message could name the wrong
    // setting.
    configureSecrets();
    settings().set(c.key, "");
    const std::string message = messageOf(c.call);
    EXPECT_NE(message.find(c.key), std::string::npos) << message;
    EXPECT_NE(message.find(c.variable), std::string::npos) << message;
    EXPECT_NE(message.find("not configured"), std::string::npos) << message;
    for (const std::string& secret : {kPassPhrase, kSaltText, kStringSaltHex})
      EXPECT_EQ(message.find(secret), std::string::npos) << message;
  }
}

TEST_F(LumovaraHelperTest, MalformedStringSaltRaisesWithoutShowingIt) {
  // In turn: 4 digits, 25, 28, then 26 characters of which two are not hexadecimal, then 26
  // characters of which eight are colons. Checking the length alone would let the last two
  // through.
  for (const char* salt : {"3a7f", "3a7f0c91e2b45d68a0c3f71e2", "3a7f0c91e2b45d68a0c3f71e2900",
                           "3a7f0c91e2b45d68a0c3f71ezz", "3a:7f:0c:91:e2:b4:5d:68:a0"}) {
    settings().set("crypto.stringSalt", salt);
    const std::string message = messageOf([] { LumovaraHelper::EncryptString("a"); });
    EXPECT_NE(message.find("26 hexadecimal digits"), std::string::npos) << message;
    EXPECT_EQ(message.find(salt), std::string::npos) << message;
  }
}

TEST_F(LumovaraHelperTest, EnvironmentOverridesTheSettings) {
  const std::string fromSettings = LumovaraHelper::EncryptString("abc");
  ScopedEnvironment pass("HIJAIYAH_PASS_PHRASE", "Zz9Yy8Xx7Ww6V");
  EXPECT_NE(LumovaraHelper::EncryptString("abc"), fromSettings);
  // Equality with the explicit key shows that the variable's value is the one used, not merely
  // that something changed.
  EXPECT_EQ(LumovaraHelper::EncryptString("abc"),
            LumovaraHelper::EncryptString("abc", "Zz9Yy8Xx7Ww6V"));
}

}  // namespace
