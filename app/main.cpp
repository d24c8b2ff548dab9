// The hijaiyah program: a window, or a headless run on a fixed clock.
#include <cstdio>
#include <optional>
#include <string>

#include "app/audio/SoundDevice.h"
#include "app/scenes/AppScenes.h"
#include "app/shell/AppIcon.h"
#include "app/shell/AppStartup.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/TemporaryFolder.h"
#include "engine/host/CommandLine.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/WindowHost.h"
#include "engine/render/WindowRenderer.h"

namespace {

constexpr const char* kProgram = "hijaiyah";

std::shared_ptr<engine::Texture> windowIcon() {
  try {
    return AppIcon::make(128);
  } catch (const std::exception& e) {
    engine::Log::warning(std::string("The window has no icon: ") + e.what());
    return nullptr;
  }
}

// The user's data folder: --data-dir, else the setting app.dataDirectory
// (HIJAIYAH_DATA_DIR), else the platform's. A headless run (a test, a script,
// the tour) never touches the user's own: unless told where, it keeps its data
// in a fresh temporary folder, gone when it ends.
std::optional<engine::TemporaryFolder> chooseDataFolder(const engine::ProgramOptions& options) {
  std::string directory = options.dataDirectory;
  if (directory.empty()) directory = engine::Settings::global().getString("app.dataDirectory");
  if (!directory.empty() || !options.headless) {
    engine::DataFolder::use(directory);
    return std::nullopt;
  }
  engine::TemporaryFolder scratch("hijaiyah-data");
  engine::DataFolder::use(scratch.path().string());
  engine::Log::info("This headless run keeps its data in " + scratch.path().string() +
                    ", removed when it ends (--data-dir DIR keeps it)");
  return scratch;
}

int runProgram(int argc, char** argv) {
  AppStartup::prepare();
  engine::ProgramOptions options;
  try {
    options = engine::CommandLine::parse(argc, argv);
  } catch (const engine::UsageError& e) {
    std::fprintf(stderr, "hijaiyah: %s\n\n%s", e.what(),
                 engine::CommandLine::usage("hijaiyah").c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", engine::CommandLine::usage("hijaiyah").c_str());
    return 0;
  }
  if (!options.logFile.empty() && !engine::Log::setFile(options.logFile)) {
    std::fprintf(stderr, "hijaiyah: cannot write the log file \"%s\"\n", options.logFile.c_str());
    return 2;
  }
  try {
    if (!options.settingsFile.empty()) engine::Settings::global().loadFile(options.settingsFile);
  } catch (const engine::SettingsError& e) {
    std::fprintf(stderr, "hijaiyah: %s\n", e.what());
    return 2;
  }
  const std::optional<engine::TemporaryFolder> scratchData = chooseDataFolder(options);
  AppStartup::afterSettings();
  // The tracing practice shows a letter's strokes before the child traces; a
  // script's taps and drags were timed without, so it skips them unless asked.
  engine::Settings& settings = engine::Settings::global();
  if (!options.script.empty() && !settings.isGiven("tracing.demo"))
    settings.set("tracing.demo", false);
  SoundDevice sound(options.headless);
  registerAppScenes();

  const std::string firstScene = options.scene.empty() ? firstSceneName() : options.scene;
  if (!engine::SceneManager::isRegistered(firstScene)) {
    std::fprintf(stderr, "hijaiyah: there is no scene named \"%s\"\n", firstScene.c_str());
    return 2;
  }
  int status = 0;
  if (options.headless) {
    sound.open();
    status = engine::HeadlessHost::run(options, firstScene);
  } else {
    status =
        engine::WindowHost::run(options, firstScene, kProgram, [&sound](engine::WindowHost& host) {
          if (const auto icon = windowIcon()) host.renderer().setIcon(*icon);
          sound.open();
        });
  }
  // The run went on when the log file failed (standard error said so), but a
  // log that lost its lines is not a run that went well.
  return status == 0 && engine::Log::fileFailed() ? 2 : status;
}

}  // namespace

int main(int argc, char** argv) { return AppStartup::runGuarded(runProgram, argc, argv); }
