/*
 * Keeps the declared keys and their current values, fills them from JSON and answers typed
 * queries. declare() stores each key's fallback in values_, so later lookups find an entry; a file
 * or set() overwrites it and records the key in given_. Each getter goes through value(), which
 * asks the environment on every call, so a variable wins without being stored. Keys are flat
 * dotted paths: a section exists only as the beginning of some declared key.
 */
#include "engine/core/Settings.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Assets.h"
#include "engine/core/JsonProblem.h"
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

// Only null and "" are empty; 0 and false count as values.
bool isEmptyValue(const nlohmann::json& value) {
  return value.is_null() || (value.is_string() && value.get<std::string>().empty());
}

}  // namespace

Settings& Settings::global() {
  static Settings settings;
  return settings;
}

// Takes the one segment that follows the section in each key and drops repeats. With
// "audio.volume" and "audio.music.volume" declared, the section "audio" gives "volume and music".
std::string Settings::keysIn(const std::string& section) const {
  std::vector<std::string> names;
  const std::string start = section.empty() ? "" : section + ".";
  for (const Spec& s : specs_) {
    if (s.key.rfind(start, 0) != 0) continue;
    // When no further dot follows, find() returns npos, and npos less the start still reaches past
    // the end, so substr() takes the whole rest.
    const std::string name =
        s.key.substr(start.size(), s.key.find('.', start.size()) - start.size());
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  std::string list;
  // Three names read "a, b and c", two read "a and b".
  for (size_t i = 0; i < names.size(); ++i)
    list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return list;
}

// The added dot makes whole segments match: "aud" is no section just because "audio.volume"
// exists.
bool Settings::isSection(const std::string& key) const {
  for (const Spec& s : specs_)
    if (s.key.rfind(key + ".", 0) == 0) return true;
  return false;
}

void Settings::declare(Spec spec) {
  // An equal spec returns before the fallback is stored, so declaring it again leaves a loaded
  // value alone.
  if (const Spec* existing = find(spec.key)) {
    if (*existing == spec) return;
    throw SettingsError("setting \"" + spec.key + "\" is declared twice, differently");
  }
  // For "a.b.c" this tests "a", then "a.b". Neither may be a setting, since one name cannot hold
  // both a value and further keys.
  for (size_t dot = spec.key.find('.'); dot != std::string::npos; dot = spec.key.find('.', dot + 1))
    if (find(spec.key.substr(0, dot)))
      throw SettingsError("setting \"" + spec.key + "\" lies inside the setting \"" +
                          spec.key.substr(0, dot) + "\"");
  if (spec.key.empty() || isSection(spec.key))
    throw SettingsError("setting \"" + spec.key + "\" cannot be declared: it names a section");
  if (!hasType(spec.fallback, spec.type))
    throw SettingsError("setting \"" + spec.key + "\": its default must be " + typeName(spec.type));
  // All checks come before this first write, so a refused spec changes nothing. The fallback is
  // copied here because the next line moves the spec away.
  values_[spec.key] = spec.fallback;
  specs_.push_back(std::move(spec));
}

// Stops at the first spec that throws; those before it stay declared.
void Settings::declare(const std::vector<Spec>& specs) {
  for (const Spec& s : specs) declare(s);
}

// The declarations stay; only values and the record of given keys go.
void Settings::reset() {
  values_.clear();
  given_.clear();
  for (const Spec& s : specs_) values_[s.key] = s.fallback;
}

// The pointer leads into specs_, so a later declare() may leave it dangling when the vector grows.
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
  Assets::Bytes bytes;
  try {
    bytes = Assets::readFile(path, kMaxFileBytes);
  } catch (const AssetError& e) {
    using Reason = AssetError::Reason;
    // Shifting by 10 turns bytes into KiB: 1 << 20 bytes reads as 1024 KiB.
    throw SettingsError(
        "settings file \"" + path + "\" " +
        (e.reason() == Reason::Folder ? "is a folder"
         : e.reason() == Reason::TooLarge
             ? "is larger than the limit of " + std::to_string(kMaxFileBytes >> 10) + " KiB"
             : "cannot be read"));
  }
  loadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
}

void Settings::loadText(std::string_view text, const std::string& path) {
  // Comments are allowed, so a settings file can explain itself.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false,
                                              /*ignore_comments=*/true);
  // With exceptions turned off, the parser reports bad syntax as a discarded value.
  if (root.is_discarded()) throw SettingsError(notJson(text, path));
  if (!root.is_object())
    throw SettingsError("settings file \"" + path + "\" must hold a JSON object");
  readObject(root, "", path);
}

// Where and why, never what: the text around a fault may be a pass phrase.
std::string Settings::notJson(std::string_view text, const std::string& path) const {
  const std::optional<JsonProblem> problem = JsonProblem::find(text, /*comments=*/true);
  if (!problem) return "settings file \"" + path + "\" is not valid JSON";
  const std::string key = declaredPart(problem->path);
  return "settings file \"" + path + "\" is not valid JSON at line " +
         std::to_string(problem->line) + ", column " + std::to_string(problem->column) +
         (key.empty() ? std::string() : " (in \"" + key + "\")") + ": " + problem->what;
}

// The longest beginning of PATH that names a declared key or section. The
// rest is the file's own text, which may be a secret typed in the wrong place.
std::string Settings::declaredPart(const std::vector<std::string>& path) const {
  // Extends the key one segment at a time and stops at the first that is neither key nor section.
  // With only "audio.volume" declared, the part "audio.colour" passes "audio", fails at
  // "audio.colour" and returns "audio".
  std::string known, key;
  for (const std::string& part : path) {
    for (size_t start = 0, dot = 0; dot != std::string::npos; start = dot + 1) {
      dot = part.find('.', start);
      key += (key.empty() ? "" : ".") + part.substr(start, dot - start);
      if (!find(key) && !isSection(key)) return known;
      known = key;
    }
  }
  return known;
}

// Joins nested names with dots, so {"audio": {"volume": 1}} recurses with the prefix "audio" and
// reaches the same entry as {"audio.volume": 1}. Values are stored as they are met: when a later
// key has the wrong type and throws, the earlier ones stay set.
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
      // Named by what it is not: an unknown name may be a secret typed in the wrong place.
      const std::string section = declaredPart({key});
      Log::warning("settings file \"" + path + "\": an unknown key " +
                   (section.empty() ? std::string() : "in \"" + section + "\" ") + "ignored; " +
                   (section.empty() ? "the file" : "\"" + section + "\"") + " holds " +
                   keysIn(section));
    }
  }
}

nlohmann::json Settings::value(const std::string& key) const {
  const Spec& s = spec(key);
  if (!s.environment.empty()) {
    // An empty variable counts as unset and falls through to the stored value.
    if (const char* env = std::getenv(s.environment.c_str()); env && *env) {
      if (s.type == Type::String) return std::string(env);
      // The match is exact: "TRUE" and "yes" both give false.
      if (s.type == Type::Bool) return std::string(env) == "true" || std::string(env) == "1";
      // strtod() reads as far as the text is a number: "12px" gives 12, and text with no number in
      // front gives 0.
      return std::strtod(env, nullptr);
    }
  }
  // declare() and reset() store an entry for every spec, so at() finds one for a key that passed
  // spec().
  return values_.at(key);
}

// Stored values match the declared type and environment ones are built to it, so the empty result
// comes from asking for a key of another type. The number and bool getters answer 0 and false in
// the same way.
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
  // given_ knows nothing of the environment, so the variable is tested here by the same rule as in
  // value().
  if (!s.environment.empty())
    if (const char* env = std::getenv(s.environment.c_str()); env && *env) return true;
  return given_.count(key) > 0;
}

bool Settings::isSecret(const std::string& key) const { return spec(key).secret; }

// An undeclared key or a wrong type throws before anything is stored, so the old value survives.
void Settings::set(const std::string& key, nlohmann::json value) {
  const Spec& s = spec(key);
  if (!hasType(value, s.type))
    throw SettingsError("setting \"" + key + "\" must be " + typeName(s.type));
  values_[key] = std::move(value);
  given_.insert(key);
}

bool Settings::setUnlessGiven(const std::string& key, nlohmann::json value) {
  // Only given_ is asked: under an environment variable the value is still stored, though value()
  // goes on answering with the variable.
  if (given_.count(key)) return false;
  set(key, std::move(value));
  // set() has just marked the key as given. Without taking the mark off, the next call would be
  // refused and isGiven() would report a choice nobody made.
  given_.erase(key);
  return true;
}

}  // namespace engine
