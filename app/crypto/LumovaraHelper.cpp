/*
 * Encrypts bytes or text with AES-CBC and decrypts them again, deriving both the key and the
 * initialisation vector from a pass phrase and a salt on every call. The byte pair and the string
 * pair use different derivations, so neither can read the other's output. Text passes through
 * UTF-16, the cipher and Base64, and decryption takes the same steps backwards. The vector is not
 * sent with the ciphertext, so both directions need the same pass phrase and salt.
 */
#include "app/crypto/LumovaraHelper.h"

#include <algorithm>
#include <span>

#include "app/crypto/AesCbc.h"
#include "app/crypto/Base64.h"
#include "app/crypto/CryptoError.h"
#include "app/crypto/CryptoSecrets.h"
#include "app/crypto/PasswordDeriveBytes.h"
#include "app/crypto/Pbkdf2.h"
#include "app/crypto/Utf16.h"

namespace {

// Both counts shape the derived key: change one and data encrypted earlier no longer decrypts.
constexpr int kBytesIterations = 2;
constexpr int kStringIterations = 1000;
constexpr size_t kKeyMaterialSize = AesCbc::kKeySize + AesCbc::kIvSize;

// 48 derived bytes: the AES key, then the initialisation vector.
struct KeyMaterial {
  // key() views bytes 0 to 31 and iv() bytes 32 to 47 of this buffer, so the KeyMaterial must
  // outlive both spans.
  Bytes bytes;
  std::span<const uint8_t> key() const { return std::span(bytes).first(AesCbc::kKeySize); }
  std::span<const uint8_t> iv() const {
    return std::span(bytes).subspan(AesCbc::kKeySize, AesCbc::kIvSize);
  }
};

KeyMaterial bytesKeyMaterial(std::optional<std::string_view> passPhrase,
                             std::optional<std::string_view> saltValue) {
  // The conditional yields a string_view, in the default case onto a temporary string that ends
  // with this statement, hence the copy into an owning string. Only an absent argument selects the
  // default; an empty one is used as given.
  const std::string pass(passPhrase ? *passPhrase : CryptoSecrets::defaultPassPhrase());
  const std::string salt(saltValue ? *saltValue : CryptoSecrets::defaultSaltText());
  // Non-ASCII would have to be squeezed into ASCII, and different salts would collide.
  if (std::any_of(salt.begin(), salt.end(), [](char c) { return static_cast<uint8_t>(c) > 0x7F; }))
    throw CryptoError("the salt text must be ASCII");
  return {PasswordDeriveBytes(pass, asBytes(salt), kBytesIterations).getBytes(kKeyMaterialSize)};
}

KeyMaterial stringKeyMaterial(std::optional<std::string_view> key) {
  const std::string pass(key ? *key : CryptoSecrets::defaultPassPhrase());
  return {
      Pbkdf2::deriveSha1(pass, CryptoSecrets::stringSalt(), kStringIterations, kKeyMaterialSize)};
}

}  // namespace

Bytes LumovaraHelper::EncryptBytes(const Bytes& inputBytes,
                                   std::optional<std::string_view> passPhrase,
                                   std::optional<std::string_view> saltValue) {
  const KeyMaterial material = bytesKeyMaterial(passPhrase, saltValue);
  return AesCbc::encrypt(material.key(), material.iv(), inputBytes);
}

Bytes LumovaraHelper::DecryptBytes(const Bytes& encryptedBytes,
                                   std::optional<std::string_view> passPhrase,
                                   std::optional<std::string_view> saltValue) {
  const KeyMaterial material = bytesKeyMaterial(passPhrase, saltValue);
  return AesCbc::decrypt(material.key(), material.iv(), encryptedBytes);
}

std::string LumovaraHelper::EncryptString(std::string_view clearText,
                                          std::optional<std::string_view> key) {
  const Bytes plaintext = Utf16::fromUtf8(clearText);
  const KeyMaterial material = stringKeyMaterial(key);
  return Base64::encode(AesCbc::encrypt(material.key(), material.iv(), plaintext));
}

std::string LumovaraHelper::DecryptString(std::string_view encryptedText,
                                          std::optional<std::string_view> key) {
  Bytes ciphertext;
  if (encryptedText.find(' ') == std::string_view::npos) {
    ciphertext = Base64::decode(encryptedText);
  } else {
    // Base64 has no blank in its alphabet, so each one can be turned back: "ab cd" becomes
    // "ab+cd".
    std::string repaired(encryptedText);
    std::replace(repaired.begin(), repaired.end(), ' ', '+');
    ciphertext = Base64::decode(repaired);
  }
  const KeyMaterial material = stringKeyMaterial(key);
  return Utf16::toUtf8(AesCbc::decrypt(material.key(), material.iv(), ciphertext));
}
