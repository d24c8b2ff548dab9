#pragma once

#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "engine/net/HttpTransport.h"

namespace engine {

struct CurlLibrary;

// HTTP over the libcurl multi interface: poll() moves every transfer on
// without blocking. Only http and https are spoken, redirects included.
// At most maxRunning transfers run at once; the others wait, and a free slot
// goes to the waiting transfer of the highest priority, the oldest first.
// libcurl is opened by the first request.
class CurlTransport final : public HttpTransport {
 public:
  static constexpr size_t kDefaultMaxRunning = 16;

  explicit CurlTransport(size_t maxRunning = kDefaultMaxRunning);
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void start(std::shared_ptr<HttpExchange> exchange) override;
  void poll() override;
  void cancel(const HttpExchange& exchange) override;
  size_t activeCount() const override { return transfers_.size() + waiting_.size(); }
  size_t runningCount() const { return transfers_.size(); }

 private:
  class Transfer;

  // Empty once libcurl and the multi handle are there, else why not.
  std::string open();
  void begin(std::shared_ptr<HttpExchange> exchange);
  void startWaiting();
  void collectFinished();
  void failAll(const char* reason);

  size_t maxRunning_;
  const CurlLibrary* curl_ = nullptr;
  CURLM* multi_ = nullptr;
  // Declared after multi_, so every easy handle goes before the multi handle.
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<std::shared_ptr<HttpExchange>> waiting_;  // in the order they were started
};

}  // namespace engine
