/*
 * Collects frame times in a histogram whose bucket edges grow by a constant factor, and reads
 * memory figures from the system. Adding a frame updates a bucket, the count and the sum; the mean
 * comes from the exact sum, while percentiles come from bucket edges.
 */
#include "engine/host/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

namespace {
constexpr double kFirstEdge = 1e-6;  // seconds
const double kLogGrowth = std::log(1.01);
}  // namespace

int FrameStats::bucketOf(double seconds) {
  // Written as a negation so that NaN lands in bucket 0 too, along with zero and negative times,
  // before the logarithm is taken.
  if (!(seconds > kFirstEdge)) return 0;
  // For 2 microseconds, log(2) / log(1.01) is about 69.7, so the bucket is 70, whose upper edge is
  // about 2.007 microseconds.
  const int bucket = static_cast<int>(std::ceil(std::log(seconds / kFirstEdge) / kLogGrowth));
  return std::clamp(bucket, 0, kBuckets - 1);
}

double FrameStats::upperEdgeOf(int bucket) { return kFirstEdge * std::exp(bucket * kLogGrowth); }

void FrameStats::add(double seconds) {
  ++counts_[static_cast<size_t>(bucketOf(seconds))];
  ++frames_;
  total_ += seconds;
}

double FrameStats::percentileSeconds(double fraction) const {
  if (frames_ == 0) return 0;
  // The rank of the wanted frame, rounded up: 0.99 of 250 frames is 247.5, so the 248th fastest.
  const auto wanted = static_cast<int64_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * frames_));
  int64_t seen = 0;
  for (int bucket = 0; bucket < kBuckets; ++bucket) {
    seen += counts_[static_cast<size_t>(bucket)];
    // At least one frame must be seen; otherwise a fraction of 0 would stop at bucket 0 even when
    // it is empty.
    if (seen >= std::max<int64_t>(wanted, 1)) return upperEdgeOf(bucket);
  }
  return upperEdgeOf(kBuckets - 1);
}

double FrameStats::peakResidentBytes() {
#if defined(__APPLE__)
  rusage usage{};
  return getrusage(RUSAGE_SELF, &usage) == 0 ? static_cast<double>(usage.ru_maxrss) : 0;  // bytes
#elif defined(__unix__)
  rusage usage{};
  return getrusage(RUSAGE_SELF, &usage) == 0 ? static_cast<double>(usage.ru_maxrss) * 1024
                                             : 0;  // KiB
#else
  return 0;
#endif
}

double FrameStats::residentBytes() {
#if defined(__linux__)
  // The second field of statm is the resident set, in pages.
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    unsigned long long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%llu %llu", &size, &resident);
    std::fclose(statm);
    if (read == 2)
      return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
  }
#endif
  return 0;
}

std::string FrameStats::summary() const {
  char line[200];
  std::snprintf(
      line, sizeof line,
      "stats: %lld frames, frame time mean %.2f ms, 99th percentile %.2f ms, peak resident "
      "memory %.1f MB",
      static_cast<long long>(frames_), meanSeconds() * 1e3, percentileSeconds(0.99) * 1e3,
      peakResidentBytes() / 1e6);
  return line;
}

}  // namespace engine
