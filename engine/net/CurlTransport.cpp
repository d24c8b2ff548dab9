#include "engine/net/CurlTransport.h"

#include <algorithm>
#include <string>

#include "engine/net/CurlLibrary.h"

namespace engine {

namespace {
constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 10;
constexpr double kLongestTimeoutMs = 2147483647.0;  // fits a long everywhere
}  // namespace

// One easy handle and what it needs while it runs; removing it from the multi
// handle and cleaning it up is tied to this object's life.
class CurlTransport::Transfer {
 public:
  Transfer(const CurlLibrary& curl, CURLM* multi, std::shared_ptr<HttpExchange> exchange)
      : curl_(curl), multi_(multi), exchange_(std::move(exchange)), easy_(curl.easy_init()) {}
  ~Transfer() {
    if (added_) curl_.multi_remove_handle(multi_, easy_);
    if (easy_) curl_.easy_cleanup(easy_);
    curl_.slist_free_all(headers_);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  HttpExchange& exchange() const { return *exchange_; }

  // Empty when the transfer is under way, else why it could not start.
  std::string begin() {
    if (!easy_) return "Request not sent: could not create a curl handle";
    if (curl_.easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, kProtocols) != CURLE_OK ||
        curl_.easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols) != CURLE_OK)
      return "Request not sent: curl cannot restrict itself to http and https";
    configure();
    if (curl_.multi_add_handle(multi_, easy_) != CURLM_OK)
      return "Request not sent: curl refused the transfer";
    added_ = true;
    return {};
  }

  // Curl's own words for a failed transfer: the detailed text when it has one.
  std::string message(CURLcode result) const {
    return errorText_[0] != '\0' ? std::string(errorText_) : curl_.easy_strerror(result);
  }

 private:
  void configure() {
    const HttpExchange& ex = *exchange_;
    curl_.easy_setopt(easy_, CURLOPT_URL, ex.url.c_str());
    curl_.easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_.easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
    curl_.easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_.easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_.easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_.easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl_.easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_.easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_.easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_.easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_.easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_.easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    if (ex.timeoutSeconds > 0) {
      const double ms = std::min(ex.timeoutSeconds * 1000, kLongestTimeoutMs);
      curl_.easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(ms));
    }
    if (ex.method == HttpExchange::Method::Post) configurePost();
  }

  void configurePost() {
    const HttpExchange& ex = *exchange_;
    curl_.easy_setopt(easy_, CURLOPT_POST, 1L);
    curl_.easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(ex.body.size()));
    // The exchange, and so the body, lives as long as this transfer.
    curl_.easy_setopt(easy_, CURLOPT_POSTFIELDS, ex.body.data());
    headers_ = curl_.slist_append(headers_, ("Content-Type: " + ex.contentType).c_str());
    // No waiting for "100 Continue" before larger bodies.
    headers_ = curl_.slist_append(headers_, "Expect:");
    curl_.easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
  }

  // Past the exchange's limit the rest of the answer is refused, which ends
  // the transfer at once instead of reading a body of any size.
  static size_t onData(char* data, size_t size, size_t count, void* user) {
    HttpExchange& ex = static_cast<Transfer*>(user)->exchange();
    const size_t bytes = size * count;
    ex.bytesReceived += bytes;
    const uint64_t room = ex.maxResponseBytes == 0 ? UINT64_MAX
                          : ex.response.size() < ex.maxResponseBytes
                              ? ex.maxResponseBytes - ex.response.size()
                              : 0;
    if (bytes > room) {
      ex.response.append(data, static_cast<size_t>(room));
      ex.responseCut = true;
      return 0;
    }
    ex.response.append(data, bytes);
    return bytes;
  }

  static size_t onHeader(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->exchange().addHeaderLine({data, size * count});
    return size * count;
  }

  static int onProgress(void* user, curl_off_t downloadTotal, curl_off_t, curl_off_t,
                        curl_off_t uploaded) {
    HttpExchange& ex = static_cast<Transfer*>(user)->exchange();
    ex.bytesExpected = static_cast<uint64_t>(std::max<curl_off_t>(downloadTotal, 0));
    ex.bytesSent = static_cast<uint64_t>(std::max<curl_off_t>(uploaded, 0));
    return 0;
  }

  const CurlLibrary& curl_;
  CURLM* multi_;
  std::shared_ptr<HttpExchange> exchange_;
  CURL* easy_;
  curl_slist* headers_ = nullptr;
  bool added_ = false;
  char errorText_[CURL_ERROR_SIZE] = {};
};

std::unique_ptr<HttpTransport> makePlatformTransport() { return std::make_unique<CurlTransport>(); }

CurlTransport::CurlTransport(size_t maxRunning) : maxRunning_(std::max<size_t>(1, maxRunning)) {}

CurlTransport::~CurlTransport() {
  failAll("Request aborted (the player stopped)");
  if (multi_) curl_->multi_cleanup(multi_);
}

std::string CurlTransport::open() {
  if (multi_) return {};
  std::string problem;
  curl_ = CurlLibrary::get(&problem);
  if (!curl_) return "Request not sent: " + problem;
  multi_ = curl_->multi_init();
  return multi_ ? std::string() : "Request not sent: curl could not start a transfer group";
}

void CurlTransport::start(std::shared_ptr<HttpExchange> exchange) {
  if (transfers_.size() < maxRunning_ && waiting_.empty()) return begin(std::move(exchange));
  waiting_.push_back(std::move(exchange));
}

void CurlTransport::begin(std::shared_ptr<HttpExchange> exchange) {
  if (const std::string problem = open(); !problem.empty()) return exchange->fail(problem);
  auto transfer = std::make_unique<Transfer>(*curl_, multi_, std::move(exchange));
  if (const std::string problem = transfer->begin(); !problem.empty()) {
    transfer->exchange().fail(problem);
    return;
  }
  transfers_.push_back(std::move(transfer));
}

void CurlTransport::startWaiting() {
  while (transfers_.size() < maxRunning_ && !waiting_.empty()) {
    // The first of the highest priority: max_element keeps the earliest of equals.
    const auto next = std::max_element(waiting_.begin(), waiting_.end(),
                                       [](auto& a, auto& b) { return a->priority < b->priority; });
    std::shared_ptr<HttpExchange> exchange = std::move(*next);
    waiting_.erase(next);
    begin(std::move(exchange));
  }
}

void CurlTransport::poll() {
  if (!transfers_.empty()) {
    int running = 0;
    const CURLMcode result = curl_->multi_perform(multi_, &running);
    if (result != CURLM_OK) return failAll(curl_->multi_strerror(result));
    collectFinished();
  }
  // Slots freed this frame go to waiting transfers, which move from the next poll on.
  startWaiting();
}

void CurlTransport::collectFinished() {
  int queued = 0;
  while (CURLMsg* message = curl_->multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;  // the message dies with the handle
    Transfer* transfer = nullptr;
    curl_->easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
    long code = 0;
    curl_->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    HttpExchange& exchange = transfer->exchange();
    // A transfer stopped at the answer's limit has its status: it arrived.
    const bool arrived =
        result == CURLE_OK || (result == CURLE_WRITE_ERROR && exchange.responseCut);
    exchange.finish(code, arrived ? std::string() : transfer->message(result));
    cancel(exchange);  // done with its easy handle
  }
}

void CurlTransport::cancel(const HttpExchange& exchange) {
  std::erase_if(transfers_, [&](const auto& t) { return &t->exchange() == &exchange; });
  std::erase_if(waiting_, [&](const auto& e) { return e.get() == &exchange; });
}

void CurlTransport::failAll(const char* reason) {
  for (const auto& transfer : transfers_) transfer->exchange().fail(reason);
  for (const auto& exchange : waiting_) exchange->fail(reason);
  transfers_.clear();
  waiting_.clear();
}

}  // namespace engine
