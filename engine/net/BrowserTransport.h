#pragma once

#include <map>
#include <memory>

#include "engine/net/HttpTransport.h"

namespace engine {

// HTTP over the browser's fetch. start() hands the exchange to the page's
// script, which keeps the transfer by number while the browser moves it;
// poll() copies over what has arrived and ends the exchanges that are done.
// The browser decides how many transfers run at once (a priority is passed on
// as fetch's hint), and where a page may send: another origin must allow it
// (CORS), or the browser fails the transfer, and shows only the headers it
// allows. Only http and https are spoken.
class BrowserTransport final : public HttpTransport {
 public:
  BrowserTransport() = default;
  ~BrowserTransport() override;
  BrowserTransport(const BrowserTransport&) = delete;
  BrowserTransport& operator=(const BrowserTransport&) = delete;

  void start(std::shared_ptr<HttpExchange> exchange) override;
  void poll() override;
  void cancel(const HttpExchange& exchange) override;
  size_t activeCount() const override { return transfers_.size(); }

 private:
  // True once the transfer has ended and its exchange is finished.
  static bool moveOn(int id, HttpExchange& exchange);

  std::map<int, std::shared_ptr<HttpExchange>> transfers_;  // by the script's number
};

}  // namespace engine
