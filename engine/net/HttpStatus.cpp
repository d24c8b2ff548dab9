/*
 * Turns HTTP status codes into error text and reads the value of a Retry-After header.
 * httpStatusError() builds its line from httpReasonPhrase(), which searches a sorted table and
 * falls back to the class of the code. retryAfterSeconds() tries a plain number first and a date
 * second, and returns nothing when neither fits the whole value.
 */
#include "engine/net/HttpStatus.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include <time.h>

namespace engine {

namespace {
struct Phrase {
  long code;
  const char* text;
};

// The IANA registry of error statuses; sorted by code.
constexpr Phrase kPhrases[] = {
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Content Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Range Not Satisfiable"},
    {417, "Expectation Failed"},
    {421, "Misdirected Request"},
    {422, "Unprocessable Content"},
    {423, "Locked"},
    {424, "Failed Dependency"},
    {425, "Too Early"},
    {426, "Upgrade Required"},
    {428, "Precondition Required"},
    {429, "Too Many Requests"},
    {431, "Request Header Fields Too Large"},
    {451, "Unavailable For Legal Reasons"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
    {506, "Variant Also Negotiates"},
    {507, "Insufficient Storage"},
    {508, "Loop Detected"},
    {510, "Not Extended"},
    {511, "Network Authentication Required"},
};
}  // namespace

const char* httpReasonPhrase(long code) {
  // The binary search needs the table in ascending order. It stops at the first code not below the
  // one asked for: 420 lands on 421, hence the equality check that follows.
  const auto found = std::lower_bound(std::begin(kPhrases), std::end(kPhrases), code,
                                      [](const Phrase& p, long c) { return p.code < c; });
  if (found != std::end(kPhrases) && found->code == code) return found->text;
  if (code >= 400 && code < 500) return "Client Error";
  if (code >= 500 && code < 600) return "Server Error";
  return "Unknown Status";
}

std::string httpStatusError(long code) {
  // Statuses below 400, such as 204 or 302, are no error, and neither is 0.
  if (code < 400) return {};
  return "HTTP/1.1 " + std::to_string(code) + " " + httpReasonPhrase(code);
}

std::optional<double> retryAfterSeconds(std::string_view value, std::time_t now) {
  uint64_t seconds = 0;
  const char* end = value.data() + value.size();
  // The digits must fill the whole value, so "120" counts but "120s" does not. A number too large
  // for 64 bits still has all its digits consumed, and becomes a very long wait rather than a
  // failure.
  if (const auto [at, error] = std::from_chars(value.data(), end, seconds);
      !value.empty() && error != std::errc::invalid_argument && at == end)
    return error == std::errc() ? static_cast<double>(seconds) : 1e18;  // too long to count
  // An HTTP date: "Sun, 06 Nov 1994 08:49:37 GMT".
  const std::string text(value);
  std::tm date{};
  // strptime() needs a terminated string, which a string_view does not promise, hence the copy.
  // Text left over after "GMT" rejects the value.
  const char* parsed = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &date);
  if (!parsed || *parsed != '\0') return std::nullopt;
  // timegm() reads the fields as UTC, where mktime() would apply the local time zone.
  return std::max(0.0, std::difftime(timegm(&date), now));
}

}  // namespace engine
