// The hijaiyah program in a browser page: the same app as app/main.cpp, on
// the page's canvas, with the browser's loop, fetch and files.
#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/audio/PhonemeTable.h"
#include "app/audio/SoundDevice.h"
#include "app/scenes/AppScenes.h"
#include "app/shell/AppStartup.h"
#include "engine/audio/BrowserClips.h"
#include "engine/core/Application.h"
#include "engine/core/BrowserStorage.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/host/BrowserHost.h"
#include "engine/host/CommandLine.h"

namespace {

// Where the page puts the settings file its site serves beside it, if any.
constexpr const char* kSettingsFile = "/settings.json";
// The clips' folder on the site, relative to the page.
constexpr const char* kClipUrls = "assets/audio";

// The browser's own name for itself, which says more of the device than the
// wasm machine does; the caller frees it.
EM_JS(char*, browser_user_agent, (), { return allocateUTF8(navigator.userAgent); });

// The parents' saved choices, then the device an error report names: the
// browser, unless a setting says otherwise.
void describeDevice() {
  AppStartup::afterSettings();
  if (engine::Settings::global().isConfigured("app.deviceModel")) return;
  engine::Application::Info info = engine::Application::info();
  char* agent = browser_user_agent();
  info.deviceModel = agent;
  std::free(agent);
  engine::Application::configure(std::move(info));
}

bool loadSettings() {
  std::error_code error;
  if (!std::filesystem::exists(kSettingsFile, error)) return true;
  try {
    engine::Settings::global().loadFile(kSettingsFile);
    return true;
  } catch (const engine::SettingsError& e) {
    engine::Log::error(std::string("The app cannot start: ") + e.what());
    return false;
  }
}

// The page passes the link's ?scene=NAME&seed=N as --scene and --seed (a
// shared starting point, and the same letters as a native run with that
// seed); anything wrong with them is logged and the app starts as usual.
engine::ProgramOptions pageOptions(int argc, char** argv) {
  engine::ProgramOptions options;
  try {
    options = engine::CommandLine::parse(argc, argv);
  } catch (const engine::UsageError& e) {
    engine::Log::warning(std::string("The page's options are not used: ") + e.what());
    return {};
  }
  if (!options.scene.empty() && !engine::SceneManager::isRegistered(options.scene)) {
    engine::Log::warning("There is no scene named \"" + options.scene + "\"; starting as usual");
    options.scene.clear();
  }
  return options;
}

int startProgram(int argc, char** argv) {
  AppStartup::prepare();
  engine::BrowserStorage::keepDataFolder();  // progress and choices, kept by the browser
  if (!loadSettings()) return 2;
  describeDevice();
  // Lives as long as the page: main returns while the browser runs the frames.
  static SoundDevice sound(/*headless=*/false);
  sound.open();
  registerAppScenes();
  engine::BrowserClips::fetchWhenMissing(PhonemeTable::clipDirectory(), kClipUrls);
  const engine::ProgramOptions options = pageOptions(argc, argv);
  engine::PlayerOptions player;
  player.seed = options.seed;
  return engine::BrowserHost::start(player, firstSceneName(), options.scene) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) { return AppStartup::runGuarded(startProgram, argc, argv); }
