#pragma once
// A console reporter that also keeps each benchmark's time (the median when
// repeated) and counters by name, so a program can print its ratios and goals
// after the table.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class FigureReporter : public benchmark::ConsoleReporter {
 public:
  FigureReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration && run.aggregate_name != "median") continue;
      Figure& figure = figures_[run.run_name.function_name];
      figure.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      for (const auto& [name, counter] : run.counters) figure.counters[name] = counter.value;
    }
  }

  // Seconds per iteration of the benchmark NAME, if it ran.
  std::optional<double> seconds(const std::string& name) const {
    const auto found = figures_.find(name);
    if (found == figures_.end()) return std::nullopt;
    return found->second.seconds;
  }

  std::optional<double> counter(const std::string& name, const std::string& counter) const {
    const auto found = figures_.find(name);
    if (found == figures_.end()) return std::nullopt;
    const auto value = found->second.counters.find(counter);
    if (value == found->second.counters.end()) return std::nullopt;
    return value->second;
  }

 private:
  struct Figure {
    double seconds = 0;
    std::map<std::string, double> counters;
  };
  std::map<std::string, Figure> figures_;
};
