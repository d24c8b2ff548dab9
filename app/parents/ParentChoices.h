#pragma once

#include <array>
#include <string>

#include "engine/core/DataFolder.h"

// What a parent chose in the parents' corner (sound on or off, the marks the
// reading lesson may use), saved as parents.json beside the progress, in the
// shape of a settings file: {"app": {"sound": false}, "reading": {"sukun": false}}.
// Saved choices take the place of the settings' defaults: a --settings file and
// the environment still win over them.
class ParentChoices {
 public:
  static constexpr const char* kFileName = "parents.json";
  // The settings a parent may change; all are true or false.
  static constexpr std::array<const char*, 7> kKeys{
      "app.sound",      "reading.fatah", "reading.kasrah", "reading.dommah",
      "reading.tanwin", "reading.sukun", "reading.tasydid"};

  // Lays the saved choices under the global settings. A damaged file is moved
  // aside with a warning; a key that is not a parent's choice is ignored.
  static void applySaved(const engine::DataFolder& folder = engine::DataFolder::current());
  // Takes a choice at once and saves it; false, with a warning, when it cannot
  // be saved (it still holds for this run).
  static bool choose(const std::string& key, bool value,
                     const engine::DataFolder& folder = engine::DataFolder::current());
  static bool isChoice(const std::string& key);
};
