// Peak resident memory of the program (build/hijaiyah) run headless as a
// child process: the tour of content/scripts/tour.txt, a tour of every scene
// the app registers (each loaded, left to settle and shot), and as the
// baseline the program printing its usage (its libraries and nothing else);
// then every scene shot on the extreme screens the program accepts, 16 to 8192
// pixels a side in any aspect, each of which must stay under 100 MB.
// `peak_MB` is in megabytes (10^6 bytes); `vs_program` is the ratio to the baseline.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/scenes/AppScenes.h"
#include "app/shell/AppStartup.h"
#include "engine/core/Assets.h"
#include "engine/core/SceneManager.h"

namespace {

namespace fs = std::filesystem;

fs::path programPath() { return fs::read_symlink("/proc/self/exe").parent_path() / "hijaiyah"; }

// The peak resident set of the program run with ARGS, in bytes; -1 when it failed.
double peakBytesOf(const std::vector<std::string>& args) {
  const std::string program = programPath().string();
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int devNull = ::open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return static_cast<double>(usage.ru_maxrss) * 1024;  // ru_maxrss counts KiB
}

fs::path shotFolder() {
  const fs::path folder =
      fs::temp_directory_path() / ("hijaiyah-bench-memory-" + std::to_string(getpid()));
  fs::create_directories(folder);
  return folder;
}

// Every registered scene in turn: loaded, two seconds to settle, a shot.
fs::path everySceneScript(const fs::path& folder) {
  static const bool registered = (AppStartup::prepare(), registerAppScenes(), true);
  (void)registered;
  const fs::path script = folder / "every-scene.txt";
  std::ofstream out(script);
  for (const std::string& name : engine::SceneManager::sceneNames())
    out << "load " << name << "\nwait 2\nshot every-" << name << "\n";
  return script;
}

void measure(benchmark::State& state, const std::vector<std::string>& args) {
  const double baseline = peakBytesOf({"--help"});
  double peak = 0;
  for (auto _ : state) {
    peak = peakBytesOf(args);
    if (peak < 0) {
      state.SkipWithError("the program failed");
      return;
    }
  }
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["program_MB"] = baseline / 1e6;
  state.counters["vs_program"] = peak / baseline;
}

void BM_PeakMemoryTour(benchmark::State& state) {
  const fs::path folder = shotFolder();
  measure(state, {"--headless", "--script", engine::Assets::path("content/scripts/tour.txt"),
                  "--screenshot-dir", folder.string()});
  fs::remove_all(folder);
}

void BM_PeakMemoryEveryScene(benchmark::State& state) {
  const fs::path folder = shotFolder();
  measure(state, {"--headless", "--script", everySceneScript(folder).string(), "--screenshot-dir",
                  folder.string()});
  fs::remove_all(folder);
}

void BM_PeakMemoryExtremeScreen(benchmark::State& state) {
  const fs::path folder = shotFolder();
  const std::string screen = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
  measure(state, {"--headless", "--screen", screen, "--script", everySceneScript(folder).string(),
                  "--screenshot-dir", folder.string()});
  fs::remove_all(folder);
}

BENCHMARK(BM_PeakMemoryTour)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryEveryScene)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryExtremeScreen)
    ->ArgNames({"width", "height"})
    ->Args({16, 16})
    ->Args({8192, 16})
    ->Args({16, 8192})
    ->Args({1080, 16})
    ->Args({2500, 2500})
    ->Args({3000, 3000})
    ->Args({8192, 8192})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
