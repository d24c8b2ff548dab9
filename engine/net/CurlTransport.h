#pragma once

#include <memory>
#include <vector>

#include <curl/curl.h>

#include "engine/net/HttpTransport.h"

namespace engine {

// HTTP over the libcurl multi interface: poll() moves every transfer on
// without blocking. Only http and https are spoken, redirects included.
class CurlTransport final : public HttpTransport {
 public:
  CurlTransport();
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void start(std::shared_ptr<HttpExchange> exchange) override;
  void poll() override;
  void cancel(const HttpExchange& exchange) override;
  size_t activeCount() const override { return transfers_.size(); }

 private:
  class Transfer;
  struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
  };

  void collectFinished();
  void failAll(const char* reason);

  std::unique_ptr<CURLM, MultiCleanup> multi_;
  // Declared after multi_, so every easy handle goes before the multi handle.
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
