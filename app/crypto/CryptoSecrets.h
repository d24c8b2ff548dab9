#pragma once

#include <string>

#include "app/crypto/Bytes.h"

// The encryption helper's secrets, read from the global settings (where the
// environment wins) on every call. A missing or malformed secret raises a
// CryptoError that names the setting and its variable, never the value.
class CryptoSecrets {
 public:
  static constexpr size_t kStringSaltSize = 13;

  static std::string defaultPassPhrase();
  static std::string defaultSaltText();
  static Bytes stringSalt();
};
