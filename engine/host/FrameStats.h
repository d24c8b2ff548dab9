#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine {

// What --stats prints when a run ends: how many frames ran, their mean and
// 99th-percentile time and the peak resident memory of the process. Frame
// times go into a histogram of fixed size (buckets 1% wide from a microsecond
// to a minute), so counting a frame allocates nothing and a percentile is
// exact to about 1%.
class FrameStats {
 public:
  void add(double seconds);

  int64_t frames() const { return frames_; }
  double meanSeconds() const { return frames_ ? total_ / static_cast<double>(frames_) : 0; }
  // The time that FRACTION (0..1) of the frames took at most.
  double percentileSeconds(double fraction) const;
  // The most memory the process has held resident so far, in bytes; 0 where
  // the system does not tell.
  static double peakResidentBytes();
  // The memory the process holds resident now, in bytes; 0 where the system does not tell.
  static double residentBytes();

  // "stats: 300 frames, frame time mean 1.20 ms, 99th percentile 2.40 ms, peak resident memory 36.9
  // MB"
  std::string summary() const;

 private:
  static constexpr int kBuckets = 1800;  // 1.01^1800 microseconds is about a minute

  static int bucketOf(double seconds);
  static double upperEdgeOf(int bucket);

  std::array<int64_t, kBuckets> counts_{};
  int64_t frames_ = 0;
  double total_ = 0;
};

}  // namespace engine
