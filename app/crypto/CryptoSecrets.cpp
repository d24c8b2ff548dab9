/*
 * Fetches the pass phrase and salts from the settings at each call. All three go through
 * configured(), which throws CryptoError for a setting that is not configured instead of carrying
 * on with a fallback. Errors name the setting and its environment variable, if it has one, but not
 * its value.
 */
#include "app/crypto/CryptoSecrets.h"

#include "app/crypto/CryptoError.h"
#include "engine/core/Hex.h"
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

}  // namespace

std::string CryptoSecrets::defaultPassPhrase() { return configured("crypto.passPhrase"); }

std::string CryptoSecrets::defaultSaltText() { return configured("crypto.saltText"); }

Bytes CryptoSecrets::stringSalt() {
  const std::string key = "crypto.stringSalt";
  const std::optional<Bytes> salt = engine::Hex::decode(configured(key));
  // The size is compared in bytes, while the message asks for digits, two for each byte.
  if (!salt || salt->size() != kStringSaltSize)
    throw CryptoError("the " + describe(key) + " must be " + std::to_string(2 * kStringSaltSize) +
                      " hexadecimal digits (" + std::to_string(kStringSaltSize) + " bytes)");
  return *salt;
}
