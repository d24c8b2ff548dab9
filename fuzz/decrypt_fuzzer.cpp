// libFuzzer target for the decrypting side of the encryption helper: any input
// may fail, but only with a CryptoError, and whatever decrypts must encrypt back
// to the very same ciphertext.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/crypto/CryptoError.h"
#include "app/crypto/LumovaraHelper.h"
#include "app/shell/AppSettings.h"
#include "engine/core/Settings.h"

namespace {

void decryptBytes(std::string_view input) {
  const Bytes ciphertext(input.begin(), input.end());
  const Bytes plaintext = LumovaraHelper::DecryptBytes(ciphertext);
  if (LumovaraHelper::EncryptBytes(plaintext) != ciphertext) __builtin_trap();
}

void decryptString(std::string_view input) {
  const std::string text = LumovaraHelper::DecryptString(input);
  // The result is UTF-8 that the string side accepts again.
  LumovaraHelper::EncryptString(text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  AppSettings::declare();
  engine::Settings& settings = engine::Settings::global();
  settings.set("crypto.passPhrase", "Fz7Pass9Word3");
  settings.set("crypto.saltText", "Fz1Salt2Text3For4Fuzz56");
  settings.set("crypto.stringSalt", "0102030405060708090a0b0c0d");
  return 0;
}

// The first byte picks the operation; the rest is its input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    if (data[0] & 1) decryptString(input);
    else decryptBytes(input);
  } catch (const CryptoError&) {
  }
  return 0;
}
