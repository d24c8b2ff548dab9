/*
 * Stretches a password and salt into as many bytes as the caller draws. The constructor runs all
 * iterations but the last and keeps that hash; nextBlock() hashes it once more for each block, and
 * getBytes() buffers what a draw leaves over. Drawing changes the block counter and the buffer, so
 * the order of draws matters.
 */
#include "app/crypto/PasswordDeriveBytes.h"

#include <charconv>

#include "app/crypto/CryptoAlgorithms.h"
#include "app/crypto/CryptoError.h"

PasswordDeriveBytes::PasswordDeriveBytes(std::string_view password, std::span<const uint8_t> salt,
                                         int iterations)
    : context_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
  if (iterations < 2) throw CryptoError("PBKDF1 needs at least 2 iterations");
  if (!context_) throw CryptoError("SHA-1 hashing failed");
  lastButOneHash_ = sha1(asBytes(password), salt);
  // The first hash is already done and nextBlock() does the final one: 2 iterations skip this
  // loop, 1000 run it 998 times.
  for (int i = 2; i < iterations; ++i) lastButOneHash_ = sha1(lastButOneHash_);
}

PasswordDeriveBytes::Hash PasswordDeriveBytes::sha1(std::span<const uint8_t> first,
                                                    std::span<const uint8_t> second) {
  Hash digest;
  unsigned int length = 0;
  // Initialising again on each call resets the shared context, so nothing of the previous hash
  // carries over.
  if (EVP_DigestInit_ex(context_.get(), CryptoAlgorithms::sha1(), nullptr) != 1 ||
      EVP_DigestUpdate(context_.get(), first.data(), first.size()) != 1 ||
      EVP_DigestUpdate(context_.get(), second.data(), second.size()) != 1 ||
      EVP_DigestFinal_ex(context_.get(), digest.data(), &length) != 1 || length != kHashSize)
    throw CryptoError("SHA-1 hashing failed");
  return digest;
}

PasswordDeriveBytes::Hash PasswordDeriveBytes::nextBlock() {
  const unsigned long index = nextBlockIndex_++;
  if (index == 0) return sha1(lastButOneHash_);
  // Room for the 20 digits of the largest 64-bit index; to_chars adds no terminator, so the length
  // comes from the returned pointer.
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, index).ptr;
  return sha1(asBytes(std::string_view(digits, static_cast<size_t>(written - digits))),
              lastButOneHash_);
}

Bytes PasswordDeriveBytes::getBytes(size_t count) {
  // A first draw of 48 bytes takes three blocks, 60 bytes, and leaves 12 for the next draw.
  while (unread_.size() < count) {
    const Hash block = nextBlock();
    unread_.insert(unread_.end(), block.begin(), block.end());
  }
  Bytes drawn(unread_.begin(), unread_.begin() + static_cast<std::ptrdiff_t>(count));
  unread_.erase(unread_.begin(), unread_.begin() + static_cast<std::ptrdiff_t>(count));
  return drawn;
}
