#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The standard reason phrase of an HTTP status code ("Not Found" for 404).
// Codes without a registered phrase get their class: "Client Error",
// "Server Error", or "Unknown Status".
const char* httpReasonPhrase(long code);

// "HTTP/1.1 <code> <reason>" for a status of 400 or more, else empty: the
// error text of a request that reached the server but failed there.
std::string httpStatusError(long code);

// The wait a Retry-After header asks for, in seconds from NOW: its whole
// number of seconds, or the time to its HTTP date (0 once that has passed).
// Nothing for a value that is neither.
std::optional<double> retryAfterSeconds(std::string_view value, std::time_t now);

}  // namespace engine
