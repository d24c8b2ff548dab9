#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/net/HttpExchange.h"
#include "engine/net/WebForm.h"

namespace engine {

class HttpTransport;

// One HTTP request, driven by the frame loop of the running player: send() it,
// then read isDone() and progress() in later frames, or wait in a routine with
// waitUntilDone(). Nothing blocks. Dropping a request, or the player, in flight
// cancels the transfer.
//
//   auto request = engine::WebRequest::post(url, {{"name", "value"}});
//   request->send();
//   co_await engine::waitUntilDone(*request);
//   if (request->error().empty()) use(request->text());
class WebRequest {
 public:
  using Priority = HttpExchange::Priority;

  static std::shared_ptr<WebRequest> get(std::string url);
  // The form goes as application/x-www-form-urlencoded, UTF-8.
  static std::shared_ptr<WebRequest> post(std::string url, const WebForm& form);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Limit for the whole transfer, in seconds (0: none); set it before send().
  WebRequest& setTimeout(double seconds);
  // When the transport is busy, waiting requests start by priority (Normal
  // unless set); set it before send().
  WebRequest& setPriority(Priority priority);
  Priority priority() const { return exchange_->priority; }
  // Keep at most BYTES of the answer (0: all of it) and stop the transfer past
  // them: a caller that needs only the status, or a small answer, then never
  // holds or reads a huge one. Set it before send().
  WebRequest& setMaxResponseBytes(uint64_t bytes);
  // Starts the transfer on the current player; only the first call counts.
  // An unusable URL, or no running player, ends the request at once with an error.
  void send();
  // Ends the request now, with the error "Request aborted", unless it is done.
  void abort();

  bool isDone() const { return exchange_->done; }
  // 0..1; with a form, sending is the first half. 1 once done.
  float progress() const { return exchange_->progress(); }
  // 0..1 of the response alone, which a form's sending leaves at 0. 1 once done.
  float downloadProgress() const { return exchange_->receivedProgress(); }
  // Empty when none; curl's message for a transport failure; "HTTP/1.1 <code>
  // <reason>" for a status of 400 or more.
  const std::string& error() const { return exchange_->error; }
  long responseCode() const { return exchange_->responseCode; }
  // The response body (also for an error status), as text or as bytes.
  const std::string& text() const { return exchange_->response; }
  std::span<const uint8_t> data() const;
  // The answer went on past setMaxResponseBytes(): text() holds its start.
  bool responseCut() const { return exchange_->responseCut; }
  // A header of the answer (any letter case), or empty.
  std::string responseHeader(std::string_view name) const { return exchange_->header(name); }
  const std::string& url() const { return exchange_->url; }

 private:
  friend detail::WaitAwaiter waitUntilDone(const WebRequest& request);
  explicit WebRequest(HttpExchange exchange);

  std::shared_ptr<HttpExchange> exchange_;
  std::weak_ptr<HttpTransport> transport_;
  bool sent_ = false;
};

// Resumes the routine on the first frame (from the next one on) in which the
// request is done.
detail::WaitAwaiter waitUntilDone(const WebRequest& request);

}  // namespace engine
