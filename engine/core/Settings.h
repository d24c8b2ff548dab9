#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A settings file that cannot be used: the message names the file and the key.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The program's settings: a registry of keys that the layers and the app
// declare at start-up, each with its type, default and environment variable.
// Values come from the defaults, then a JSON file, then the environment
// variables, which win. Secrets are kept in memory only and never logged.
class Settings {
 public:
  enum class Type { String, Number, Bool };
  struct Spec {
    Spec(std::string key, Type type, nlohmann::json fallback, std::string environment = {},
         bool secret = false)
        : key(std::move(key)),
          type(type),
          fallback(std::move(fallback)),
          environment(std::move(environment)),
          secret(secret) {}

    std::string key;  // dotted path, e.g. "audio.volume"
    Type type;
    nlohmann::json fallback;  // value when the key is missing
    std::string environment;  // variable that overrides it; empty for none
    bool secret;

    bool operator==(const Spec&) const = default;
  };

  static Settings& global();

  // Adds KEY to the registry with its default value. Declaring the same spec
  // again does nothing; a different spec for a declared key, or a key that
  // would sit inside another key or hold one, throws SettingsError.
  void declare(Spec spec);
  void declare(const std::vector<Spec>& specs);
  // The declared keys, in the order they were declared.
  const std::vector<Spec>& schema() const { return specs_; }
  // KEY's declaration; throws SettingsError for a key nobody declared.
  const Spec& spec(const std::string& key) const;

  // A settings file holds at most this many bytes.
  static constexpr size_t kMaxFileBytes = 1 << 20;

  // Reads FILE over the defaults: JSON, with // and /* */ comments, keys nested
  // ({"audio": {"music": {"volume": 1}}}) or dotted ({"audio.music.volume": 1}).
  // Throws SettingsError for a file that cannot be read, is larger than
  // kMaxFileBytes, is not JSON, or has a key of the wrong type; unknown keys
  // only warn. A message names the file, the line and column and the declared
  // key where known, never the file's own text: not even an unknown key's name,
  // which may be a secret typed in the wrong place.
  void loadFile(const std::string& path);
  // The same for text already read; PATH names it in messages.
  void loadText(std::string_view text, const std::string& path);
  // Every declared key back to its default (tests).
  void reset();

  std::string getString(const std::string& key) const;
  double getNumber(const std::string& key) const;
  bool getBool(const std::string& key) const;
  // True when the file, a set() or the environment gave the key a non-empty value.
  bool isConfigured(const std::string& key) const;
  // True when the file, a set() or the environment gave the key any value,
  // its default included: it was chosen, not left to the program.
  bool isGiven(const std::string& key) const;
  bool isSecret(const std::string& key) const;

  void set(const std::string& key, nlohmann::json value);
  // Sets KEY unless a file or set() gave it a value, as if it were the key's
  // default: choices saved by the app itself sit under the settings file. Throws
  // SettingsError for a value of the wrong type; false when KEY was given.
  bool setUnlessGiven(const std::string& key, nlohmann::json value);

 private:
  Settings() = default;
  const Spec* find(const std::string& key) const;
  bool isSection(const std::string& key) const;
  // The names SECTION holds ("" for the top), as a list for a message.
  std::string keysIn(const std::string& section) const;
  std::string notJson(std::string_view text, const std::string& path) const;
  std::string declaredPart(const std::vector<std::string>& path) const;
  nlohmann::json value(const std::string& key) const;
  void readObject(const nlohmann::json& object, const std::string& prefix, const std::string& path);

  std::vector<Spec> specs_;
  std::map<std::string, nlohmann::json> values_;
  std::set<std::string> given_;  // keys a file or set() gave
};

}  // namespace engine
