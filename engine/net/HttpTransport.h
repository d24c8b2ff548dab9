#pragma once

#include <cstddef>
#include <memory>

#include "engine/net/HttpExchange.h"

namespace engine {

// Moves HTTP exchanges over the wire without blocking and without threads of
// its own that the caller sees: libcurl natively, the browser's fetch on the web.
// A transport that goes away with transfers in flight fails them.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;

  // Begins the transfer; the transport shares the exchange until it ends.
  // Problems found at once fail the exchange at once.
  virtual void start(std::shared_ptr<HttpExchange> exchange) = 0;
  // Moves every transfer on as far as it can go now; called once per frame.
  virtual void poll() = 0;
  // Drops the transfer and all it holds, leaving the exchange as it is.
  virtual void cancel(const HttpExchange& exchange) = 0;
  // Transfers started and not yet ended or cancelled, waiting ones included.
  virtual size_t activeCount() const = 0;
};

// The platform's own transport: libcurl natively (CurlTransport), the
// browser's fetch in a page (BrowserTransport). Each is defined beside its class.
std::unique_ptr<HttpTransport> makePlatformTransport();

}  // namespace engine
