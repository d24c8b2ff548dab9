#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "app/crypto/Bytes.h"

// PBKDF1 (PKCS #5) with SHA-1, extended past its 20 bytes by the widely used
// scheme: block 0 is the PBKDF1 output, block k >= 1 is SHA-1 of the decimal
// text of k followed by the last-but-one hash. getBytes() reads the blocks as
// one continuous stream, so two draws give the same bytes as one long draw.
class PasswordDeriveBytes {
 public:
  // iterations >= 2: the last-but-one hash must exist.
  PasswordDeriveBytes(std::string_view password, std::span<const uint8_t> salt, int iterations);

  Bytes getBytes(size_t count);

 private:
  static constexpr size_t kHashSize = 20;
  using Hash = std::array<uint8_t, kHashSize>;

  Hash sha1(std::span<const uint8_t> first, std::span<const uint8_t> second = {});
  Hash nextBlock();

  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_;  // one for every hash
  Hash lastButOneHash_{};
  unsigned long nextBlockIndex_ = 0;
  Bytes unread_;
};
