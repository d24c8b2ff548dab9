#include "app/crypto/CryptoError.h"

CryptoError CryptoError::invalidBase64() {
  return CryptoError("encrypted text is not valid Base64");
}

CryptoError CryptoError::badCiphertextLength() {
  return CryptoError("ciphertext length is not a positive multiple of 16 bytes");
}

CryptoError CryptoError::decryptionFailed() {
  return CryptoError("decryption failed: wrong key or damaged ciphertext");
}
