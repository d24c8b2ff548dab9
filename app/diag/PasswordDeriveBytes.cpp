/*
 * Derives bytes from a password and salt by repeated SHA-1. The constructor does all iterations
 * but the last, nextBlock() finishes one 20-byte block at a time, and getBytes() serves them
 * through unread_, which keeps the surplus.
 */
#include "app/diag/PasswordDeriveBytes.h"

#include <openssl/evp.h>

#include <memory>
#include <string>

#include "app/diag/CryptoError.h"

namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

Bytes sha1(std::span<const uint8_t> first, std::span<const uint8_t> second = {}) {
  DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  Bytes digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), first.data(), first.size()) != 1 ||
      EVP_DigestUpdate(context.get(), second.data(), second.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1)
    throw CryptoError("SHA-1 hashing failed");
  // The buffer fits the largest digest; SHA-1 fills 20 bytes of it.
  digest.resize(length);
  return digest;
}

}  // namespace

PasswordDeriveBytes::PasswordDeriveBytes(std::string_view password, std::span<const uint8_t> salt,
                                         int iterations) {
  if (iterations < 2) throw CryptoError("PBKDF1 needs at least 2 iterations");
  lastButOneHash_ = sha1(asBytes(password), salt);
  // The first hash above and the last in nextBlock() count too: 100 iterations are 1 + 98 + 1.
  for (int i = 2; i < iterations; ++i) lastButOneHash_ = sha1(lastButOneHash_);
}

Bytes PasswordDeriveBytes::nextBlock() {
  const unsigned long index = nextBlockIndex_++;
  if (index == 0) return sha1(lastButOneHash_);
  return sha1(asBytes(std::to_string(index)), lastButOneHash_);
}

Bytes PasswordDeriveBytes::getBytes(size_t count) {
  // A first draw of 32 bytes makes two 20-byte blocks; the 8 left over open the next draw.
  while (unread_.size() < count) {
    const Bytes block = nextBlock();
    unread_.insert(unread_.end(), block.begin(), block.end());
  }
  Bytes drawn(unread_.begin(), unread_.begin() + static_cast<std::ptrdiff_t>(count));
  unread_.erase(unread_.begin(), unread_.begin() + static_cast<std::ptrdiff_t>(count));
  return drawn;
}
