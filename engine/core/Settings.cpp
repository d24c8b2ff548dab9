#include "engine/core/Settings.h"

#include <cstdlib>

#include "engine/core/Assets.h"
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

Settings& Settings::global() {
  static Settings settings;
  return settings;
}

bool Settings::isSection(const std::string& key) const {
  for (const Spec& s : specs_)
    if (s.key.rfind(key + ".", 0) == 0) return true;
  return false;
}

void Settings::declare(Spec spec) {
  if (const Spec* existing = find(spec.key)) {
    if (*existing == spec) return;
    throw SettingsError("setting \"" + spec.key + "\" is declared twice, differently");
  }
  for (size_t dot = spec.key.find('.'); dot != std::string::npos; dot = spec.key.find('.', dot + 1))
    if (find(spec.key.substr(0, dot)))
      throw SettingsError("setting \"" + spec.key + "\" lies inside the setting \"" +
                          spec.key.substr(0, dot) + "\"");
  if (spec.key.empty() || isSection(spec.key))
    throw SettingsError("setting \"" + spec.key + "\" cannot be declared: it names a section");
  if (!hasType(spec.fallback, spec.type))
    throw SettingsError("setting \"" + spec.key + "\": its default must be " + typeName(spec.type));
  values_[spec.key] = spec.fallback;
  specs_.push_back(std::move(spec));
}

void Settings::declare(const std::vector<Spec>& specs) {
  for (const Spec& s : specs) declare(s);
}

void Settings::reset() {
  values_.clear();
  given_.clear();
  for (const Spec& s : specs_) values_[s.key] = s.fallback;
}

const Settings::Spec* Settings::find(const std::string& key) const {
  for (const Spec& s : specs_)
    if (s.key == key) return &s;
  return nullptr;
}

const Settings::Spec& Settings::spec(const std::string& key) const {
  if (const Spec* found = find(key)) return *found;
  throw SettingsError("unknown setting \"" + key + "\"");
}

void Settings::loadFile(const std::string& path) {
  Assets::Bytes text;
  try {
    text = Assets::readFile(path);
  } catch (const AssetError& e) {
    throw SettingsError(
        "settings file \"" + path + "\" " +
        (e.reason() == AssetError::Reason::Folder ? "is a folder" : "cannot be read"));
  }
  nlohmann::json root;
  try {
    // Comments are allowed, so a settings file can explain itself.
    root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true,
                                 /*ignore_comments=*/true);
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
    if (const Spec* found = find(key)) {
      if (!hasType(it.value(), found->type))
        throw SettingsError("settings file \"" + path + "\": key \"" + key + "\" must be " +
                            typeName(found->type));
      values_[key] = it.value();
      given_.insert(key);
      continue;
    }
    if (isSection(key)) {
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
  if (!s.environment.empty()) {
    if (const char* env = std::getenv(s.environment.c_str()); env && *env) {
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

bool Settings::isGiven(const std::string& key) const {
  const Spec& s = spec(key);
  if (!s.environment.empty())
    if (const char* env = std::getenv(s.environment.c_str()); env && *env) return true;
  return given_.count(key) > 0;
}

bool Settings::isSecret(const std::string& key) const { return spec(key).secret; }

void Settings::set(const std::string& key, nlohmann::json value) {
  const Spec& s = spec(key);
  if (!hasType(value, s.type))
    throw SettingsError("setting \"" + key + "\" must be " + typeName(s.type));
  values_[key] = std::move(value);
  given_.insert(key);
}

bool Settings::setUnlessGiven(const std::string& key, nlohmann::json value) {
  if (given_.count(key)) return false;
  set(key, std::move(value));
  given_.erase(key);
  return true;
}

}  // namespace engine
