#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/crypto/Bytes.h"

// Stateless encryption of byte arrays and strings with AES-256-CBC. An argument
// left out takes the default from the settings (crypto.passPhrase,
// crypto.saltText); the string salt is always the setting crypto.stringSalt.
// Every failure, including a default that is not configured, is a CryptoError.
class LumovaraHelper {
 public:
  LumovaraHelper() = default;

  // Key and IV: PBKDF1-SHA1, 2 iterations, over passPhrase and the ASCII saltValue.
  static Bytes EncryptBytes(const Bytes& inputBytes,
                            std::optional<std::string_view> passPhrase = std::nullopt,
                            std::optional<std::string_view> saltValue = std::nullopt);
  static Bytes DecryptBytes(const Bytes& encryptedBytes,
                            std::optional<std::string_view> passPhrase = std::nullopt,
                            std::optional<std::string_view> saltValue = std::nullopt);

  // UTF-8 text in and out, UTF-16LE under the cipher, Base64 outside.
  // Key and IV: PBKDF2-HMAC-SHA1, 1000 iterations, over key and the string salt.
  static std::string EncryptString(std::string_view clearText,
                                   std::optional<std::string_view> key = std::nullopt);
  // Blanks count as "+", since a "+" sent unescaped in a form arrives as a blank.
  static std::string DecryptString(std::string_view encryptedText,
                                   std::optional<std::string_view> key = std::nullopt);
};
