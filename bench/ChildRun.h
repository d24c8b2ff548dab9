#pragma once
// Runs a piece of a benchmark in a child process forked from the benchmark's
// state, so no sample inherits another's heap, caches or SDL state, and gives
// back what it measured; the median of a set of samples.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <type_traits>
#include <vector>

namespace bench {

// FN's result (a plain struct) as the child returned it; nothing when the
// child failed or did not finish.
template <class Fn>
auto inChild(Fn fn) -> std::optional<decltype(fn())> {
  using Result = decltype(fn());
  static_assert(std::is_trivially_copyable_v<Result>);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const Result result = fn();
    _exit(write(pipeEnds[1], &result, sizeof result) == sizeof result ? 0 : 1);
  }
  close(pipeEnds[1]);
  Result result{};
  const bool read_ = read(pipeEnds[0], &result, sizeof result) == sizeof result;
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!read_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return result;
}

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The value below which SHARE (0..1) of VALUES lie.
inline double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(share * values.size()));
  return values[index];
}

}  // namespace bench
