#pragma once

#include <string>

namespace engine {

// The standard reason phrase of an HTTP status code ("Not Found" for 404).
// Codes without a registered phrase get their class: "Client Error",
// "Server Error", or "Unknown Status".
const char* httpReasonPhrase(long code);

// "HTTP/1.1 <code> <reason>" for a status of 400 or more, else empty: the
// error text of a request that reached the server but failed there.
std::string httpStatusError(long code);

}  // namespace engine
