/*
 * Carries true-or-false choices between a JSON file in the data folder and the global settings.
 * applySaved() and choose() both take the folder's lock and then call readChoices(), which
 * flattens the nested objects to dotted keys; choose() writes the whole set back through nested().
 * One known key without a boolean value makes the whole file unusable, so its other choices are
 * dropped with it.
 */
#include "app/parents/ParentChoices.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace {

using nlohmann::json;
using Choices = std::map<std::string, bool>;

// Joins the names on the way down: {"reading": {"sukun": false}} gives "reading.sukun" = false. An
// unknown key only warns, while a bad value for a known one fills problem, and the caller then
// rejects the file.
void flatten(const json& object, const std::string& prefix, Choices& choices,
             std::string& problem) {
  for (const auto& [name, value] : object.items()) {
    const std::string key = prefix.empty() ? name : prefix + "." + name;
    if (value.is_object()) flatten(value, key, choices, problem);
    else if (!ParentChoices::isChoice(key))
      engine::Log::warning(std::string(ParentChoices::kFileName) + ": \"" + key +
                           "\" is not a parent's choice; it is ignored");
    else if (!value.is_boolean()) problem = "\"" + key + "\" is not true or false";
    else choices[key] = value.get<bool>();
  }
}

// The saved choices; a file that cannot be used is moved aside, and nothing is
// read from it.
Choices readChoices(const engine::DataFolder& folder) {
  using State = engine::DataFolder::Contents::State;
  const engine::DataFolder::Contents contents = folder.read(ParentChoices::kFileName);
  if (contents.state == State::Missing) return {};
  std::string problem = contents.reason;
  Choices choices;
  if (contents.state == State::Read) {
    // With exceptions turned off, text that does not parse comes back as a discarded value instead
    // of throwing.
    const json document = json::parse(contents.bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object()) problem = "it is not a JSON object";
    else flatten(document, "", choices, problem);
    if (problem.empty()) return choices;
  }
  std::string reason;
  // Once moved aside, the unusable file is not overwritten by the next choose().
  const std::string aside = folder.setAside(ParentChoices::kFileName, &reason);
  engine::Log::warning(
      "The parents' choices in " + folder.path(ParentChoices::kFileName).string() +
      " cannot be used (" + problem + "); " +
      (aside.empty() ? "it cannot be moved aside: " + reason : "it is kept as " + aside) +
      ", and the defaults hold");
  return {};
}

// Splits each key at its first dot: "app.sound" becomes the pointer "/app/sound", and assigning
// through it creates the "app" object when it is missing. Each key in kKeys has exactly one dot.
json nested(const Choices& choices) {
  json document = json::object();
  for (const auto& [key, value] : choices)
    document[json::json_pointer("/" + key.substr(0, key.find('.')) + "/" +
                                key.substr(key.find('.') + 1))] = value;
  return document;
}

}  // namespace

bool ParentChoices::isChoice(const std::string& key) {
  return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end();
}

void ParentChoices::applySaved(const engine::DataFolder& folder) {
  const engine::DataFolder::Lock lock = folder.lock();
  for (const auto& [key, value] : readChoices(folder))
    engine::Settings::global().setUnlessGiven(key, value);
}

bool ParentChoices::choose(const std::string& key, bool value, const engine::DataFolder& folder) {
  if (!isChoice(key)) return false;
  engine::Settings::global().set(key, value);
  // Held over both the read and the write: the file is replaced whole, so the choices already in
  // it must be read and carried over with the new one.
  const engine::DataFolder::Lock lock = folder.lock();
  Choices choices = readChoices(folder);
  choices[key] = value;
  std::string reason;
  if (folder.write(kFileName, nested(choices).dump(2) + "\n", &reason)) return true;
  engine::Log::warning("The parents' choice is not saved: " + reason);
  return false;
}
