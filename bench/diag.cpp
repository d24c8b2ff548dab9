// The frame in which 1,000 errors are logged at once, with error reports off
// (the log's own cost, the baseline) and with reports on (the collector starts
// 4 posts, queues 64 and drops the rest), measured in the same run. The
// endpoint is a loopback port that refuses, so each report ends within a few
// frames; the reports of one burst end before the next, outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/diag/ErrorLogCollector.h"
#include "app/scenes/DiagnosticsServices.h"
#include "app/shell/AppStartup.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/host/Player.h"
#include "support/net/RefusingPort.h"

namespace {

constexpr int kBurst = 1000;

class ErrorBurst : public engine::ComponentOf<ErrorBurst> {
 public:
  bool armed = false;
  void update() override {
    if (!armed) return;
    armed = false;
    for (int i = 0; i < kBurst; ++i) engine::Log::error("burst error " + std::to_string(i));
  }
};

// The microseconds of each burst frame, averaged over ITERATIONS bursts.
double burstFrameMicros(const std::string& endpoint, int iterations) {
  AppStartup::prepare();
  engine::Settings::global().set("errorReport.primary", endpoint);
  engine::SceneManager::registerScene("DiagBench", [](engine::Scene& scene) {
    DiagnosticsServices::build(scene);
    scene.createRoot("Burst").addComponent<ErrorBurst>();
  });
  engine::Player player;
  player.loadScene("DiagBench");
  player.step();
  ErrorBurst& burst = *engine::findObjectOfType<ErrorBurst>();
  ErrorLogCollector& collector = ErrorLogCollector::instance();
  double total = 0;
  for (int i = 0; i < iterations; ++i) {
    burst.armed = true;
    const auto start = std::chrono::steady_clock::now();
    player.step();
    total +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    while (collector.reportsInFlight() > 0 || collector.reportsWaiting() > 0) player.step();
  }
  engine::Settings::global().reset();
  return total / iterations;
}

void BM_ErrorStormFrame(benchmark::State& state) {
  engine::Log::setEcho(false);
  const testing_support::RefusingPort endpoint;
  double off = 0, on = 0;
  for (auto _ : state) {
    off = burstFrameMicros("", 20);
    on = burstFrameMicros(endpoint.url(""), 20);
  }
  state.counters["reports_off_us"] = off;
  state.counters["reports_on_us"] = on;
  state.counters["on_vs_off"] = on / off;
}

BENCHMARK(BM_ErrorStormFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
