// Peak resident memory of the program (build/hijaiyah) run headless as a
// child process: the tour of content/scripts/tour.txt, a tour of every scene
// the app registers (each loaded, left to settle and shot), the tracing of
// letter 14 (the largest canvases), and a seeded hour of random use (taps,
// drags and waits anywhere, and every scene loaded in turn); as the baseline
// the program printing its usage (its libraries and nothing else); then every
// scene shot on the extreme screens the program accepts, 16 to 8192 pixels a
// side in any aspect, each of which must stay under 100 MB.
// `peak_MB` is in megabytes (10^6 bytes); `vs_program` is the ratio to the baseline.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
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

// Letter 14 picked in the tracing grid and its first form scribbled over
// (its next one made ready meanwhile), back to the grid, and again.
fs::path letterScript(const fs::path& folder) {
  const fs::path script = folder / "letter-14.txt";
  std::ofstream out(script);
  out << "load TracingPractice\nwait 0.6\n";
  for (int round = 0; round < 3; ++round) {
    out << "tap Canvas/pilihanHurufCanvas/hurufContainer/huruf14\nwait 0.6\n";
    for (int i = 0; i < 6; ++i)
      out << "drag " << 300 + 40 * i << " 800 " << 780 - 40 * i << " 1300 0.4\n";
    out << "wait 0.5\ntap kembaliBtn\nwait 0.6\n";
  }
  return script;
}

// An hour of a child's random use: every scene loaded in turn, a minute and a
// half each, and on each a clumsy mix of taps, drags and pauses anywhere on
// the screen, from seed 26. The one tap that ends the session, the menu's
// "leave?" pop-up's yes (x 170-510, 695-865 up from the bottom), is left out.
fs::path randomHourScript(const fs::path& folder) {
  AppStartup::prepare();
  registerAppScenes();
  const std::vector<std::string> scenes = engine::SceneManager::sceneNames();
  const fs::path script = folder / "random-hour.txt";
  std::ofstream out(script);
  std::mt19937 random(26);
  std::uniform_int_distribution<int> x(20, 1060), y(20, 1900), kind(0, 9);
  std::uniform_real_distribution<double> pause(0.1, 2.5), stroke(0.1, 0.8);
  double seconds = 0;
  for (size_t turn = 0; seconds < 3600; ++turn) {
    out << "load " << scenes[turn % scenes.size()] << "\n";
    for (double sceneSeconds = 0; sceneSeconds < 90;) {
      const int what = kind(random);
      double spent = 0;
      if (what < 5) {
        int tx = x(random), ty = y(random);
        const auto leaves = [&] {
          return scenes[turn % scenes.size()] == "MainMenu" && tx >= 160 && tx <= 520 &&
                 ((ty >= 685 && ty <= 875) || (ty >= 1920 - 875 && ty <= 1920 - 685));
        };
        while (leaves()) tx = x(random), ty = y(random);
        out << "tap " << tx << " " << ty << "\n";
      } else if (what < 8) {
        spent = stroke(random);
        out << "drag " << x(random) << " " << y(random) << " " << x(random) << " " << y(random)
            << " " << spent << "\n";
      }
      const double wait = pause(random);
      out << "wait " << wait << "\n";
      sceneSeconds += spent + wait;
    }
    seconds += 90;
  }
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

void BM_PeakMemoryTracingLetter14(benchmark::State& state) {
  const fs::path folder = shotFolder();
  measure(state, {"--headless", "--script", letterScript(folder).string(), "--screenshot-dir",
                  folder.string()});
  fs::remove_all(folder);
}

void BM_PeakMemoryRandomHour(benchmark::State& state) {
  const fs::path folder = shotFolder();
  measure(state, {"--headless", "--seed", "26", "--script", randomHourScript(folder).string(),
                  "--screenshot-dir", folder.string()});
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
BENCHMARK(BM_PeakMemoryTracingLetter14)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryRandomHour)->Iterations(1)->Unit(benchmark::kMillisecond);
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
