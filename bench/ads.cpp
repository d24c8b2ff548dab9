// What the ad network's thread costs a frame: moving its clock with nothing
// due (every frame of every scene), and the lockstep hand-off to the thread
// when an event is due (a frame in which an advert loads, opens or closes).
#include <benchmark/benchmark.h>

#include "adsdk/NetworkThread.h"
#include "engine/core/Log.h"

namespace {

constexpr double kFrame = 1.0 / 60;

void BM_NetworkClockNothingDue(benchmark::State& state) {
  adsdk::NetworkThread network;
  network.post(3600, [] {});  // a load far off, as when an answer is on its way
  for (auto _ : state) network.advance(0);
}

void BM_NetworkHandOffOneEventDue(benchmark::State& state) {
  engine::Log::setEcho(false);
  adsdk::NetworkThread network;
  int delivered = 0;
  for (auto _ : state) {
    network.post(0, [&delivered] { ++delivered; });
    network.advance(kFrame);
  }
  benchmark::DoNotOptimize(delivered);
}

BENCHMARK(BM_NetworkClockNothingDue)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_NetworkHandOffOneEventDue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
