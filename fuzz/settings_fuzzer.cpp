// libFuzzer target for the settings loader: any text loads or fails with a
// SettingsError, and no message, nor any line logged, ever shows a secret.
// The seeds hold the pass phrase "TopSecret1234", which the mutations move
// about the file (into keys, comments, broken strings, ...).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/shell/AppSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace {

constexpr std::string_view kSecret = "Secret1234";

void mustNotShowTheSecret(std::string_view text) {
  if (text.find(kSecret) != std::string_view::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  AppSettings::declare();
  engine::Log::setEcho(false);
  engine::Log::addListener(
      [](const std::string& message, const std::string& trace, engine::LogType) {
        mustNotShowTheSecret(message);
        mustNotShowTheSecret(trace);
      });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Settings& settings = engine::Settings::global();
  settings.reset();
  try {
    settings.loadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  } catch (const engine::SettingsError& e) {
    mustNotShowTheSecret(e.what());
  }
  return 0;
}
