#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

// A token bucket for each sender (a device's bundle_id and its address): a
// sender may post `burst` reports at once and `perSecond` a second after
// that. A sender over its rate is told how long to wait, as a 429's
// Retry-After. Buckets that have filled up again are forgotten, so the table
// holds only the senders of the last burst/perSecond seconds.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  struct Rate {
    double perSecond = 5;  // 0: no limit
    double burst = 100;
  };

  explicit RateLimiter(Rate rate);

  // Nothing when SENDER may post now (and it is counted); else the whole
  // seconds to wait before a report would be taken.
  std::optional<int> take(const std::string& sender, Clock::time_point now = Clock::now());
  size_t senders() const;

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };
  void forgetFullBuckets(Clock::time_point now);

  const Rate rate_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point nextForget_;
};
