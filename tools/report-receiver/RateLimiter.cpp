/*
 * Each take first credits the sender's bucket for the time since its last call, then spends a
 * token or computes the wait. One mutex guards the table and the time of the next sweep.
 */
#include "tools/report-receiver/RateLimiter.h"

#include <algorithm>
#include <cmath>

RateLimiter::RateLimiter(Rate rate) : rate_(rate), nextForget_(Clock::now()) {}

std::optional<int> RateLimiter::take(const std::string& sender, Clock::time_point now) {
  if (rate_.perSecond <= 0) return std::nullopt;
  std::lock_guard lock(mutex_);
  forgetFullBuckets(now);
  auto [found, added] = buckets_.try_emplace(sender, Bucket{rate_.burst, now});
  Bucket& bucket = found->second;
  const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
  bucket.tokens = std::min(rate_.burst, bucket.tokens + elapsed * rate_.perSecond);
  bucket.updated = now;
  if (bucket.tokens >= 1) {
    bucket.tokens -= 1;
    return std::nullopt;
  }
  // With 0.25 tokens at 0.5 a second, (1 - 0.25) / 0.5 = 1.5 rounds up to 2 seconds.
  return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) / rate_.perSecond)));
}

size_t RateLimiter::senders() const {
  std::lock_guard lock(mutex_);
  return buckets_.size();
}

void RateLimiter::forgetFullBuckets(Clock::time_point now) {
  if (now < nextForget_) return;
  const auto refill = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(rate_.burst / rate_.perSecond));
  // A bucket untouched this long is full again (100 / 5 = 20 seconds), so a new one behaves the
  // same.
  std::erase_if(buckets_, [&](const auto& entry) { return now - entry.second.updated >= refill; });
  nextForget_ = now + std::max<Clock::duration>(refill, std::chrono::seconds(1));
}
