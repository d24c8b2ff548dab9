/*
 * Keeps the state of one HTTP transfer and turns its byte counts into progress figures. While the
 * transfer runs, header lines go through addHeaderLine() and the counters are read by progress()
 * and receivedProgress(). finish() or fail() then sets done, and whichever comes first wins: later
 * calls change nothing, so a settled result cannot be overwritten.
 */
#include "engine/net/HttpExchange.h"

#include <algorithm>
#include <cctype>

#include "engine/net/HttpStatus.h"

namespace engine {

namespace {
// A response of unknown length still moves the figure as bytes arrive (half way
// at this many bytes), so a live download never looks stalled.
constexpr double kUnknownLengthHalfway = 64 * 1024;

double fraction(uint64_t done, uint64_t total) {
  // An unknown or empty total counts as nothing done, which also avoids dividing by zero.
  if (total == 0) return 0;
  return std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
}

bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower() is undefined for negative values, which a plain char above 127 may be.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

size_t headerBytes(const std::vector<std::pair<std::string, std::string>>& headers) {
  size_t bytes = 0;
  for (const auto& [name, value] : headers) bytes += name.size() + value.size();
  return bytes;
}

double receivedFraction(uint64_t received, uint64_t expected) {
  if (expected > 0) return fraction(received, expected);
  const double bytes = static_cast<double>(received);
  // Never reaches 1: 64 KiB received gives 0.5, 192 KiB gives 0.75.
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

void HttpExchange::addHeaderLine(std::string_view line) {
  if (line.rfind("HTTP/", 0) == 0) {
    headers.clear();
    return;
  }
  // Only the first colon splits, so a value such as a URL keeps its own.
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view name = trimmed(line.substr(0, colon));
  const std::string_view value = trimmed(line.substr(colon + 1));
  // A field that would pass the limit is dropped whole; a shorter one after it may still fit.
  if (headerBytes(headers) + name.size() + value.size() > kMaxHeaderBytes) return;
  headers.emplace_back(name, value);
}

std::string HttpExchange::header(std::string_view name) const {
  // Of repeated headers, the first one received is returned.
  for (const auto& [key, value] : headers)
    if (sameLetters(key, name)) return value;
  return {};
}

float HttpExchange::receivedProgress() const {
  return done ? 1.0f : static_cast<float>(receivedFraction(bytesReceived, bytesExpected));
}

float HttpExchange::progress() const {
  if (done) return 1.0f;
  const double received = receivedFraction(bytesReceived, bytesExpected);
  if (method != Method::Post || body.empty()) return static_cast<float>(received);
  const double sent = fraction(bytesSent, body.size());
  // With half the body sent and nothing received yet this gives 0.25.
  return static_cast<float>(0.5 * sent + 0.5 * received);
}

}  // namespace engine
