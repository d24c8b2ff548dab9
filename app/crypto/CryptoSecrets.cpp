#include "app/crypto/CryptoSecrets.h"

#include "app/crypto/CryptoError.h"
#include "engine/core/Settings.h"

namespace {

// "crypto.passPhrase (environment variable HIJAIYAH_PASS_PHRASE)"
std::string describe(const std::string& key) {
  const engine::Settings::Spec& spec = engine::Settings::global().spec(key);
  if (spec.environment.empty()) return "setting \"" + key + "\"";
  return "setting \"" + key + "\" (environment variable " + spec.environment + ")";
}

std::string configured(const std::string& key) {
  const engine::Settings& settings = engine::Settings::global();
  if (!settings.isConfigured(key)) throw CryptoError("the " + describe(key) + " is not configured");
  return settings.getString(key);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string CryptoSecrets::defaultPassPhrase() { return configured("crypto.passPhrase"); }

std::string CryptoSecrets::defaultSaltText() { return configured("crypto.saltText"); }

Bytes CryptoSecrets::stringSalt() {
  const std::string key = "crypto.stringSalt";
  const std::string hex = configured(key);
  Bytes salt;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int high = hexDigit(hex[i]);
    const int low = hexDigit(hex[i + 1]);
    if (high < 0 || low < 0) break;
    salt.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  if (hex.size() != 2 * kStringSaltSize || salt.size() != kStringSaltSize)
    throw CryptoError("the " + describe(key) + " must be " + std::to_string(2 * kStringSaltSize) +
                      " hexadecimal digits (" + std::to_string(kStringSaltSize) + " bytes)");
  return salt;
}
