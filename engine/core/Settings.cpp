#include "engine/core/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

using Type = Settings::Type;

std::string typeName(Type type) {
  switch (type) {
    case Type::String: return "a string";
    case Type::Number: return "a number";
    case Type::Bool: return "true or false";
  }
  return "a value";
}

bool hasType(const nlohmann::json& value, Type type) {
  switch (type) {
    case Type::String: return value.is_string();
    case Type::Number: return value.is_number();
    case Type::Bool: return value.is_boolean();
  }
  return false;
}

bool isEmptyValue(const nlohmann::json& value) {
  return value.is_null() || (value.is_string() && value.get<std::string>().empty());
}

}  // namespace

const std::vector<Settings::Spec>& Settings::schema() {
  static const std::vector<Spec> specs = {
      {"app.identifier", Type::String, "org.hijaiyah.app", nullptr, false},
      {"app.version", Type::String, "1.0.0", nullptr, false},
      {"app.sound", Type::Bool, true, nullptr, false},
      {"app.platform", Type::String, "", nullptr, false},
      {"app.developmentBuild", Type::Bool, false, nullptr, false},
      {"app.deviceModel", Type::String, "", nullptr, false},
      {"errorReport.primary", Type::String, "", "HIJAIYAH_ERROR_PRIMARY", false},
      {"errorReport.alternate", Type::String, "", "HIJAIYAH_ERROR_ALTERNATE", false},
      {"ads.interstitial.android", Type::String, "", nullptr, false},
      {"ads.interstitial.ios", Type::String, "", nullptr, false},
      {"ads.banner.android", Type::String, "", nullptr, false},
      {"ads.banner.ios", Type::String, "", nullptr, false},
      {"ads.network.fill", Type::Number, 1.0, nullptr, false},
      {"ads.network.loadSeconds", Type::Number, 1.0, nullptr, false},
      {"ads.network.failMessage", Type::String, "", nullptr, false},
      {"ads.network.autoCloseSeconds", Type::Number, 0.0, nullptr, false},
      // Unset, the program decides: on, unless a script drives the run.
      {"tracing.demo", Type::Bool, nullptr, nullptr, false},
      {"crypto.passPhrase", Type::String, "", "HIJAIYAH_PASS_PHRASE", true},
      {"crypto.saltText", Type::String, "", "HIJAIYAH_SALT_TEXT", true},
      {"crypto.stringSalt", Type::String, "", "HIJAIYAH_STRING_SALT", true},
  };
  return specs;
}

Settings::Settings() { reset(); }

Settings& Settings::global() {
  static Settings settings;
  return settings;
}

void Settings::reset() {
  values_.clear();
  for (const Spec& s : schema()) values_[s.key] = s.fallback;
}

const Settings::Spec& Settings::spec(const std::string& key) const {
  for (const Spec& s : schema())
    if (s.key == key) return s;
  throw SettingsError("unknown setting \"" + key + "\"");
}

void Settings::loadFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    throw SettingsError("settings file \"" + path + "\" is a folder");
  std::ifstream in(path);
  if (!in) throw SettingsError("settings file \"" + path + "\" cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw SettingsError("settings file \"" + path + "\" is not valid JSON: " + e.what());
  }
  if (!root.is_object())
    throw SettingsError("settings file \"" + path + "\" must hold a JSON object");
  readObject(root, "", path);
}

void Settings::readObject(const nlohmann::json& object, const std::string& prefix,
                          const std::string& path) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    const Spec* found = nullptr;
    for (const Spec& s : schema())
      if (s.key == key) found = &s;
    if (found) {
      if (!hasType(it.value(), found->type))
        throw SettingsError("settings file \"" + path + "\": key \"" + key + "\" must be " +
                            typeName(found->type));
      values_[key] = it.value();
      continue;
    }
    bool isSection = false;
    for (const Spec& s : schema())
      if (s.key.rfind(key + ".", 0) == 0) isSection = true;
    if (isSection) {
      if (!it.value().is_object())
        throw SettingsError("settings file \"" + path + "\": key \"" + key +
                            "\" must be an object");
      readObject(it.value(), key, path);
    } else {
      Log::warning("settings file \"" + path + "\": unknown key \"" + key + "\" ignored");
    }
  }
}

nlohmann::json Settings::value(const std::string& key) const {
  const Spec& s = spec(key);
  if (s.environment) {
    if (const char* env = std::getenv(s.environment); env && *env) {
      if (s.type == Type::String) return std::string(env);
      if (s.type == Type::Bool) return std::string(env) == "true" || std::string(env) == "1";
      return std::strtod(env, nullptr);
    }
  }
  return values_.at(key);
}

std::string Settings::getString(const std::string& key) const {
  nlohmann::json v = value(key);
  return v.is_string() ? v.get<std::string>() : std::string();
}

double Settings::getNumber(const std::string& key) const {
  nlohmann::json v = value(key);
  return v.is_number() ? v.get<double>() : 0.0;
}

bool Settings::getBool(const std::string& key) const {
  nlohmann::json v = value(key);
  return v.is_boolean() && v.get<bool>();
}

bool Settings::isConfigured(const std::string& key) const { return !isEmptyValue(value(key)); }

bool Settings::isSecret(const std::string& key) const { return spec(key).secret; }

void Settings::set(const std::string& key, nlohmann::json value) {
  const Spec& s = spec(key);
  if (!hasType(value, s.type))
    throw SettingsError("setting \"" + key + "\" must be " + typeName(s.type));
  values_[key] = std::move(value);
}

}  // namespace engine
