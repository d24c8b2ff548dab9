#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "app/diag/Bytes.h"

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
  Bytes nextBlock();

  Bytes lastButOneHash_;
  unsigned long nextBlockIndex_ = 0;
  Bytes unread_;
};
