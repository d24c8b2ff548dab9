// Saving a finished form, as the tracing practice does the moment its stars
// pop: the folder's lock, the file read and merged, written beside itself,
// flushed to the disk and renamed over the old one. The baseline writes the same
// bytes with a plain stream that neither flushes nor renames, in the same
// iteration, so `ratio` reads as the price of a save that survives a crash.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "app/progress/ProgressStore.h"
#include "engine/core/TemporaryFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

void SaveFinishedForm(benchmark::State& state) {
  const engine::TemporaryFolder folder("hijaiyah-bench-progress");
  const engine::DataFolder data(folder.path());
  const ProgressStore store(data);
  // A child well on the way: every letter begun.
  ProgressRecord record;
  for (int letter = 0; letter < 28; ++letter)
    for (int form = 0; form < 3; ++form)
      record.recordTraced("letter" + std::to_string(letter), form, 3, "2025-06-01");
  data.write(ProgressStore::kFileName, record.toJson());

  double saveSeconds = 0, plainSeconds = 0;
  int round = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const ProgressRecord saved =
        store.recordTraced("letter" + std::to_string(round % 28), 3 + round % 3, 3);
    const auto middle = Clock::now();
    std::ofstream(folder.path() / "plain.json") << saved.toJson();
    const auto end = Clock::now();
    ++round;
    saveSeconds += std::chrono::duration<double>(middle - start).count();
    plainSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["save_ms"] = saveSeconds / iterations * 1e3;
  state.counters["plain_ms"] = plainSeconds / iterations * 1e3;
  state.counters["ratio"] = saveSeconds / plainSeconds;
}

}  // namespace

BENCHMARK(SaveFinishedForm)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
