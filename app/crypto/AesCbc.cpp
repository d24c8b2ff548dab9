/*
 * Encrypts and decrypts whole messages held in memory. Both directions check their sizes, set up a
 * context with startCipher() and feed the input through runCipher(), which collects the output and
 * trims it to length. The context is owned by a unique_ptr, so it is freed when an error is thrown
 * too.
 */
#include "app/crypto/AesCbc.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "app/crypto/CryptoAlgorithms.h"
#include "app/crypto/CryptoError.h"

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Keeps every length that reaches libcrypto's int parameters small.
constexpr size_t kChunk = size_t{1} << 20;

// The values are passed on as libcrypto's own flag, where 1 encrypts and 0 decrypts, so they must
// not be renumbered.
enum class Direction { Decrypt = 0, Encrypt = 1 };

CipherContext startCipher(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                          Direction direction) {
  // libcrypto gets bare pointers without lengths, so a short key or vector would be read past its
  // end.
  if (key.size() != AesCbc::kKeySize || iv.size() != AesCbc::kIvSize)
    throw CryptoError("AES-256-CBC needs a 32-byte key and a 16-byte initialisation vector");
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!context || EVP_CipherInit_ex(context.get(), CryptoAlgorithms::aes256Cbc(), nullptr,
                                    key.data(), iv.data(), static_cast<int>(direction)) != 1)
    throw CryptoError("the AES cipher could not be set up");
  return context;
}

// Runs the whole input through the cipher; false when libcrypto refuses it,
// which on decryption is a padding or key failure.
bool runCipher(EVP_CIPHER_CTX* context, std::span<const uint8_t> input, Bytes& output) {
  // Padding adds 1 to 16 bytes: 16 bytes of plaintext need all 32 allocated here, while 5 bytes
  // get 21 and use 16. The resize at the end cuts off the rest.
  output.resize(input.size() + AesCbc::kBlockSize);
  size_t written = 0;
  for (size_t at = 0; at < input.size(); at += kChunk) {
    const size_t length = std::min(kChunk, input.size() - at);
    int produced = 0;
    if (EVP_CipherUpdate(context, output.data() + written, &produced, input.data() + at,
                         static_cast<int>(length)) != 1)
      return false;
    // Advance by what was produced, not by the input length, as the context can hold a block back
    // until a later call.
    written += static_cast<size_t>(produced);
  }
  int produced = 0;
  // Writes the last padded block when encrypting; when decrypting, checks the padding and removes
  // it.
  if (EVP_CipherFinal_ex(context, output.data() + written, &produced) != 1) return false;
  output.resize(written + static_cast<size_t>(produced));
  return true;
}

}  // namespace

Bytes AesCbc::encrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                      std::span<const uint8_t> plaintext) {
  CipherContext context = startCipher(key, iv, Direction::Encrypt);
  Bytes ciphertext;
  if (!runCipher(context.get(), plaintext, ciphertext)) throw CryptoError("encryption failed");
  return ciphertext;
}

Bytes AesCbc::decrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                      std::span<const uint8_t> ciphertext) {
  // Even an empty plaintext encrypts to one full block of padding, so an empty ciphertext cannot
  // be a message.
  if (ciphertext.empty() || ciphertext.size() % kBlockSize != 0)
    throw CryptoError::badCiphertextLength();
  CipherContext context = startCipher(key, iv, Direction::Decrypt);
  Bytes plaintext;
  if (!runCipher(context.get(), ciphertext, plaintext)) throw CryptoError::decryptionFailed();
  return plaintext;
}
