#pragma once

#include <openssl/evp.h>

// The libcrypto algorithms the helper uses, fetched once for the process.
// OpenSSL 3 looks an algorithm up on every use of the old EVP_sha1() style
// names; fetching it once and keeping it is the way its manual recommends.
// Both are safe to share between threads.
class CryptoAlgorithms {
 public:
  static const EVP_MD* sha1();
  static const EVP_CIPHER* aes256Cbc();
};
