#pragma once

#include <stdexcept>
#include <string>

// The one error type of the encryption helper. Messages never carry a secret,
// and every padding or key failure reads the same, so the wording is no oracle.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  static CryptoError invalidBase64();
  static CryptoError badCiphertextLength();
  static CryptoError decryptionFailed();
};
