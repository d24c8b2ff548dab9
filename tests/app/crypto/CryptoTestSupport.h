/*
 * Gives the crypto tests hex conversion, environment variables held at a chosen value for one
 * scope, and fixed secrets. Holders of the same variable must end in reverse order, as nested
 * scopes do, or the wrong value is put back.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "app/crypto/Bytes.h"
#include "engine/core/Hex.h"

namespace crypto_test {

inline Bytes fromHex(const std::string& hex) { return engine::Hex::decode(hex).value(); }

inline std::string toHex(const Bytes& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 0xF];
  }
  return hex;
}

// Sets (or, with nullopt, removes) an environment variable for one scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::optional<std::string>& value)
      : name_(std::move(name)) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. If the
    // variable was unset, old_ stays empty and the destructor unsets it again.
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value) setenv(name_.c_str(), value->c_str(), 1);
    else unsetenv(name_.c_str());
  }
  ~ScopedEnvironment() {
    if (old_) setenv(name_.c_str(), old_->c_str(), 1);
    else unsetenv(name_.c_str());
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Test secrets, in the forms the settings expect.
inline const std::string kPassPhrase = "Kq7Zr2Mv9Xa4T";
inline const std::string kSaltText = "Sd3Fg6Hj9Kl2Zx5Cv8Bn1Mq";
inline const std::string kStringSaltHex = "3a7f0c91e2b45d68a0c3f71e29";

}  // namespace crypto_test
