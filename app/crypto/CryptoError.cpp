#include "app/crypto/CryptoError.h"

CryptoError CryptoError::invalidBase64() {
  return CryptoError("encrypted text is not valid Base64");
}

CryptoError CryptoError::badCiphertextLength() {
  return CryptoError("ciphertext length is not a positive multiple of 16 bytes");
}

CryptoError CryptoError::decryptionFailed() {
  // The format has no check of its own: a wrong key or damaged bytes show only
  // as padding that does not check out, and about 1 time in 256 it does.
  return CryptoError(
      "decryption failed: the padding does not check out (a wrong key or a damaged "
      "ciphertext); this format has no integrity check, so about 1 in 256 of those "
      "decrypt to garbage instead of failing");
}
