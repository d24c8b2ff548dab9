#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A settings file that cannot be used: the message names the file and the key.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The program's settings: defaults, then a JSON file, then environment
// variables, which win. Secrets are kept in memory only and never logged.
class Settings {
 public:
  enum class Type { String, Number, Bool };
  struct Spec {
    std::string key;  // dotted path, e.g. "ads.network.fill"
    Type type;
    nlohmann::json fallback;  // value when the key is missing
    const char* environment;  // variable that overrides it, or nullptr
    bool secret;
  };

  static Settings& global();
  static const std::vector<Spec>& schema();

  // Reads FILE over the defaults: JSON, with // and /* */ comments, keys nested
  // ({"ads": {"network": {"fill": 1}}}) or dotted ({"ads.network.fill": 1}).
  // Throws SettingsError for a file that cannot be read, is not JSON, or has a
  // key of the wrong type; unknown keys only warn.
  void loadFile(const std::string& path);
  // Back to the defaults (tests).
  void reset();

  std::string getString(const std::string& key) const;
  double getNumber(const std::string& key) const;
  bool getBool(const std::string& key) const;
  // True when the file, a set() or the environment gave the key a non-empty value.
  bool isConfigured(const std::string& key) const;
  bool isSecret(const std::string& key) const;

  void set(const std::string& key, nlohmann::json value);
  // Sets KEY unless a file or set() gave it a value, as if it were the key's
  // default: choices saved by the app itself sit under the settings file. Throws
  // SettingsError for a value of the wrong type; false when KEY was given.
  bool setUnlessGiven(const std::string& key, nlohmann::json value);

 private:
  Settings();
  const Spec& spec(const std::string& key) const;
  nlohmann::json value(const std::string& key) const;
  void readObject(const nlohmann::json& object, const std::string& prefix, const std::string& path);

  std::map<std::string, nlohmann::json> values_;
  std::set<std::string> given_;  // keys a file or set() gave
};

}  // namespace engine
