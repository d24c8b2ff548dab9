#include "app/crypto/CryptoAlgorithms.h"

#include <memory>

const EVP_MD* CryptoAlgorithms::sha1() {
  static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> fetched(
      EVP_MD_fetch(nullptr, "SHA1", nullptr), &EVP_MD_free);
  // Without a provider that offers it, the lookup-per-use name still works or fails the same way.
  return fetched ? fetched.get() : EVP_sha1();
}

const EVP_CIPHER* CryptoAlgorithms::aes256Cbc() {
  static const std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> fetched(
      EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr), &EVP_CIPHER_free);
  return fetched ? fetched.get() : EVP_aes_256_cbc();
}
