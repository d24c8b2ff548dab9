#include "engine/net/HttpExchange.h"

#include <algorithm>

#include "engine/net/HttpStatus.h"

namespace engine {

namespace {
// A response of unknown length still moves the figure as bytes arrive (half way
// at this many bytes), so a live download never looks stalled.
constexpr double kUnknownLengthHalfway = 64 * 1024;

double fraction(uint64_t done, uint64_t total) {
  if (total == 0) return 0;
  return std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
}

double receivedFraction(uint64_t received, uint64_t expected) {
  if (expected > 0) return fraction(received, expected);
  const double bytes = static_cast<double>(received);
  return bytes / (bytes + kUnknownLengthHalfway);
}
}  // namespace

void HttpExchange::finish(long code, const std::string& transportError) {
  if (done) return;
  done = true;
  responseCode = code;
  error = transportError.empty() ? httpStatusError(code) : transportError;
}

void HttpExchange::fail(const std::string& reason) {
  if (done) return;
  done = true;
  error = reason;
}

float HttpExchange::receivedProgress() const {
  return done ? 1.0f : static_cast<float>(receivedFraction(bytesReceived, bytesExpected));
}

float HttpExchange::progress() const {
  if (done) return 1.0f;
  const double received = receivedFraction(bytesReceived, bytesExpected);
  if (method != Method::Post || body.empty()) return static_cast<float>(received);
  const double sent = fraction(bytesSent, body.size());
  return static_cast<float>(0.5 * sent + 0.5 * received);
}

}  // namespace engine
