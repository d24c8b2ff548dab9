/*
 * Derives key bytes with libcrypto's PBKDF2 after checking the arguments, and reports every
 * failure as a CryptoError, so a caller never receives a partly filled buffer.
 */
#include "app/crypto/Pbkdf2.h"

#include <openssl/evp.h>

#include <climits>

#include "app/crypto/CryptoAlgorithms.h"
#include "app/crypto/CryptoError.h"

Bytes Pbkdf2::deriveSha1(std::string_view password, std::span<const uint8_t> salt, int iterations,
                         size_t length) {
  // libcrypto takes these lengths as int; a larger size_t would change its value in the casts
  // below.
  if (iterations < 1 || password.size() > INT_MAX || salt.size() > INT_MAX || length > INT_MAX)
    throw CryptoError("PBKDF2 arguments are out of range");
  Bytes derived(length);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, CryptoAlgorithms::sha1(),
                        static_cast<int>(length), derived.data()) != 1)
    throw CryptoError("PBKDF2 key derivation failed");
  return derived;
}
