// What saying a syllable costs the frame that asks for it: the first play of a
// clip (reading the WAV file and handing it to SDL's queue) and a later play of
// the same clip (cutting the one before and queueing again), into SDL's dummy
// device. Each is also given as the number of such plays a 60 fps frame holds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SdlAudioSink.h"
#include "engine/core/Assets.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

const std::string& clipPath() {
  static const std::string path = engine::Assets::path("audio/ba-kasrahtain-tasydid.wav");
  return path;
}

bool openDummyDevice(benchmark::State& state) {
  if (!std::filesystem::exists(clipPath())) {
    state.SkipWithError("no clips in this build (espeak-ng or sox was missing)");
    return false;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string reason;
  auto sink = engine::SdlAudioSink::open(&reason);
  if (!sink) {
    state.SkipWithError(("no dummy audio device: " + reason).c_str());
    return false;
  }
  engine::AudioOutput::global().setSink(std::move(sink));
  return true;
}

using Clock = std::chrono::steady_clock;

void report(benchmark::State& state, Clock::time_point begin) {
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  state.counters["playsPerFrame"] =
      kFrameSeconds * static_cast<double>(state.iterations()) / seconds;
  engine::AudioOutput::global().setSink(nullptr);
}

void BM_FirstPlayOfAClip(benchmark::State& state) {
  if (!openDummyDevice(state)) return;
  engine::AudioOutput& output = engine::AudioOutput::global();
  const auto begin = Clock::now();
  for (auto _ : state) {
    output.forgetClips();
    output.play(clipPath());
  }
  report(state, begin);
}
BENCHMARK(BM_FirstPlayOfAClip)->Unit(benchmark::kMicrosecond);

void BM_PlayOfAClipAlreadyRead(benchmark::State& state) {
  if (!openDummyDevice(state)) return;
  engine::AudioOutput& output = engine::AudioOutput::global();
  output.play(clipPath());
  const auto begin = Clock::now();
  for (auto _ : state) output.play(clipPath());
  report(state, begin);
}
BENCHMARK(BM_PlayOfAClipAlreadyRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
