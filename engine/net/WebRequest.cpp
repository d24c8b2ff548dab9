/*
 * Builds a GET or POST exchange, sends it through the current system's transport and lets the
 * caller abort it or wait for it. Options are written straight into the shared exchange, which the
 * transport then fills in. Failures, such as a bad URL or an abort, end up in that exchange as
 * error text, so a waiter sees them as it sees a normal end.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/net/HttpTransport.h"
#include "engine/net/WebRequestSystem.h"

namespace engine {

namespace {
std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Empty when the URL may be sent, else why not.
std::string urlProblem(const std::string& url) {
  if (url.empty()) return "Request not sent: the URL is empty";
  const size_t colon = url.find("://");
  const std::string scheme = colon == std::string::npos ? "" : lowercase(url.substr(0, colon));
  if (scheme != "http" && scheme != "https")
    return "Request not sent: only http and https URLs are allowed";
  return {};
}
}  // namespace

WebRequest::WebRequest(HttpExchange exchange)
    : exchange_(std::make_shared<HttpExchange>(std::move(exchange))) {}

std::shared_ptr<WebRequest> WebRequest::get(std::string url) {
  HttpExchange exchange;
  exchange.url = std::move(url);
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(exchange)));
}

std::shared_ptr<WebRequest> WebRequest::post(std::string url, const WebForm& form) {
  HttpExchange exchange;
  exchange.method = HttpExchange::Method::Post;
  exchange.url = std::move(url);
  exchange.body = form.encoded();
  exchange.contentType = WebForm::kContentType;
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(exchange)));
}

WebRequest::~WebRequest() {
  // A routine may still wait on the exchange; it resumes and finds the error.
  abort();
}

WebRequest& WebRequest::setTimeout(double seconds) {
  // A negative time becomes 0, which means no timeout.
  exchange_->timeoutSeconds = std::max(0.0, seconds);
  return *this;
}

WebRequest& WebRequest::setMaxResponseBytes(uint64_t bytes) {
  exchange_->maxResponseBytes = bytes;
  return *this;
}

WebRequest& WebRequest::setPriority(Priority priority) {
  exchange_->priority = priority;
  return *this;
}

void WebRequest::send() {
  if (sent_ || isDone()) return;
  // Set before the checks, so a request can be sent once only, even when it fails here.
  sent_ = true;
  if (const std::string problem = urlProblem(exchange_->url); !problem.empty())
    return exchange_->fail(problem);
  WebRequestSystem* system = WebRequestSystem::current();
  if (!system) return exchange_->fail("Request not sent: no player is running");
  // Remembered so that abort() asks the transport that took the exchange, not whichever is current
  // later.
  transport_ = system->transport();
  system->transport()->start(exchange_);
}

void WebRequest::abort() {
  if (isDone()) return;
  // The transport may be gone, or never set if nothing was sent. cancel() leaves the exchange
  // unfinished, so fail() must follow to release those waiting on it.
  if (const auto transport = transport_.lock()) transport->cancel(*exchange_);
  exchange_->fail("Request aborted");
}

std::span<const uint8_t> WebRequest::data() const {
  const std::string& body = exchange_->response;
  // A view, not a copy: it holds only while the exchange lives and its response does not change.
  return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
}

detail::WaitAwaiter waitUntilDone(const WebRequest& request) {
  // Holds the exchange, not the request, so the wait never dangles.
  return waitUntil([exchange = request.exchange_] { return exchange->done; });
}

}  // namespace engine
