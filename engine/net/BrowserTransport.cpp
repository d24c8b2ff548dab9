/*
 * Carries HTTP exchanges over the browser's fetch. The JavaScript half keeps a table of transfers
 * by number, which promise callbacks fill while the page's event loop runs; the C++ half maps the
 * same numbers to exchanges. Nothing is pushed into C++: poll collects the new bytes and counters,
 * and finishes an exchange once its transfer is done and drained. Each number must be ended on the
 * JavaScript side when its exchange leaves the map, or its table entry would stay.
 */
#include "engine/net/BrowserTransport.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace engine {

namespace {

// The page's side: a table of transfers by number. Each keeps what fetch has
// delivered (the response body in chunks, as the stream gives them) until the
// C++ side takes it.
EM_JS(int, browser_fetch_start,
      (const char* method, const char* url, const uint8_t* body, int bodyLength,
       const char* contentType, double timeoutMs, const char* priority, double maxBytes),
      {
        const table = Module["engineFetches"] ||
                      (Module["engineFetches"] = {next : 1, transfers : new Map()});
        const id = table.next++;
        const transfer = {
          done : false,
          status : 0,
          error : "",
          sent : 0,
          received : 0,
          expected : 0,
          cut : false,
          headers : "",
          chunks : [],
          controller : new AbortController()
        };
        table.transfers.set(id, transfer);
        const init = {
          method : UTF8ToString(method),
          signal : transfer.controller.signal,
          credentials : "omit",
          cache : "no-store",
          redirect : "follow",
          priority : UTF8ToString(priority)
        };
        const bodyBytes = HEAPU8.slice(body, body + bodyLength);
        if (init.method == "POST") {
          // Only a POST gets a body, as fetch rejects a GET that has one. The bytes were copied
          // out of the heap by slice, so the request does not depend on the C++ buffer after this
          // call.
          init.body = bodyBytes;
          init.headers = {"Content-Type" : UTF8ToString(contentType)};
        }
        let timer = 0;
        if (timeoutMs > 0)
          timer = setTimeout(
              function() {
                // An abort reaches the catch handler as a general failure; this flag is how the
                // handler tells a timeout from other errors.
                transfer.timedOut = true;
                transfer.controller.abort();
              },
              timeoutMs);
        const finish = function(error) {
          // Stopping the timer here keeps it from aborting a transfer that is already over.
          clearTimeout(timer);
          transfer.error = error;
          transfer.done = true;
        };
        fetch(UTF8ToString(url), init)
            .then(async function(response) {
              // The status is known as soon as the headers arrive, before the body. The sent count
              // is set here too, so it jumps from 0 to the full body length instead of growing
              // during the upload.
              transfer.status = response.status;
              transfer.sent = bodyBytes.length;
              response.headers.forEach(
                  function(value, name) { transfer.headers += name + ": " + value + "\n"; });
              // A compressed body's length is not what the stream delivers.
              if (!response.headers.get("Content-Encoding"))
                transfer.expected = Number(response.headers.get("Content-Length")) || 0;
              // A response can come without a body stream; the transfer then finishes with no
              // chunks.
              if (response.body) {
                const reader = response.body.getReader();
                for (;;) {
                  // Each wait gives control back to the page, so poll may take the chunks gathered
                  // so far while the body is still arriving.
                  const part = await reader.read();
                  if (part.done) break;
                  let bytes = part.value;
                  // Past the limit the rest of the answer is refused, and the
                  // transfer stops at once.
                  if (maxBytes > 0 && transfer.received + bytes.length > maxBytes) {
                    // With a limit of 100 and 80 bytes received, a part of 50 keeps its first 20
                    // and sets the cut mark. A part of exactly 20 fits and sets no mark.
                    bytes = bytes.subarray(0, maxBytes - transfer.received);
                    transfer.cut = true;
                  }
                  transfer.chunks.push(bytes);
                  transfer.received += bytes.length;
                  if (transfer.cut) {
                    // A cut answer still goes on to finish with an empty error; the cut mark alone
                    // tells it from a complete one.
                    reader.cancel();
                    break;
                  }
                }
              }
              finish("");
            })
            .catch(function(e) {
              // This is reached for network failures, aborts and timeouts. An HTTP status such as
              // 404 does not reject a fetch and ends as a normal answer.
              finish(transfer.timedOut
                         ? "Operation timed out after " + Math.round(timeoutMs) + " milliseconds"
                         : "The browser could not fetch it: " + (e && e.message ? e.message : e));
            });
        return id;
      });

// Writes sent, received and expected bytes, the status and whether the answer
// was cut into NUMBERS and gives the number of body bytes waiting to be taken,
// or -1 once it is over and all were taken.
EM_JS(int, browser_fetch_progress, (int id, double* numbers), {
  const transfer = Module["engineFetches"].transfers.get(id);
  HEAPF64[numbers >> 3] = transfer.sent;
  HEAPF64[(numbers >> 3) + 1] = transfer.received;
  HEAPF64[(numbers >> 3) + 2] = transfer.expected;
  HEAPF64[(numbers >> 3) + 3] = transfer.status;
  HEAPF64[(numbers >> 3) + 4] = transfer.cut ? 1 : 0;
  let waiting = 0;
  for (const chunk of transfer.chunks) waiting += chunk.length;
  return waiting == 0 && transfer.done ? -1 : waiting;
});

// Copies the waiting body bytes to TARGET and forgets them.
EM_JS(void, browser_fetch_take, (int id, uint8_t* target), {
  const transfer = Module["engineFetches"].transfers.get(id);
  let at = target;
  for (const chunk of transfer.chunks) {
    // The target must have room for all the waiting bytes, the number that browser_fetch_progress
    // gave just before.
    HEAPU8.set(chunk, at);
    at += chunk.length;
  }
  transfer.chunks = [];
});

// The transfer's error, empty when none; the caller frees it.
EM_JS(char*, browser_fetch_error, (int id),
      { return allocateUTF8(Module["engineFetches"].transfers.get(id).error); });

// The answer's header lines ("name: value", a line each); the caller frees it.
EM_JS(char*, browser_fetch_headers, (int id),
      { return allocateUTF8(Module["engineFetches"].transfers.get(id).headers); });

void takeHeaders(int id, HttpExchange& exchange) {
  char* lines = browser_fetch_headers(id);
  std::string_view rest = lines;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    // The exchange is given a view into the C string, so the string may be freed only after the
    // loop. For "a: 1\nb: 2\n" it gets two lines, and the empty rest then ends the loop.
    exchange.addHeaderLine(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  std::free(lines);
}

EM_JS(void, browser_fetch_end, (int id, int abort), {
  const table = Module["engineFetches"];
  const transfer = table.transfers.get(id);
  if (abort && !transfer.done) transfer.controller.abort();
  table.transfers.delete(id);
});

bool speaksHttp(const std::string& url) {
  // Without a colon the whole text counts as the scheme, so a relative URL such as "/data" is
  // refused.
  const auto scheme = url.substr(0, url.find(':'));
  std::string lower;
  // Schemes ignore case, so "HTTPS" must match too; only ASCII letters are changed, whatever the
  // locale.
  for (char c : scheme) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower == "http" || lower == "https";
}

// Gives the words that fetch accepts for its priority option, with "auto" as the neutral one.
const char* hintOf(HttpExchange::Priority priority) {
  switch (priority) {
    case HttpExchange::Priority::Low: return "low";
    case HttpExchange::Priority::High: return "high";
    case HttpExchange::Priority::Normal: break;
  }
  return "auto";
}

}  // namespace

std::unique_ptr<HttpTransport> makePlatformTransport() {
  return std::make_unique<BrowserTransport>();
}

BrowserTransport::~BrowserTransport() {
  for (auto& [id, exchange] : transfers_) {
    // The abort acts only on a transfer that is still running, but every exchange left in the map
    // is failed, even one whose answer had arrived and was not yet polled.
    browser_fetch_end(id, true);
    exchange->fail("Request aborted (the player stopped)");
  }
}

void BrowserTransport::start(std::shared_ptr<HttpExchange> exchange) {
  // A refused exchange fails at once and never enters the map, so poll does not see it.
  if (!speaksHttp(exchange->url))
    return exchange->fail("Request not sent: only http and https URLs are fetched");
  const bool post = exchange->method == HttpExchange::Method::Post;
  // The pointers need to be valid only during this call, because the strings and the body are
  // converted before it returns. The timeout goes from seconds to milliseconds, 1.5 becoming 1500;
  // a timeout or a byte limit of 0 means none.
  const int id = browser_fetch_start(post ? "POST" : "GET", exchange->url.c_str(),
                                     reinterpret_cast<const uint8_t*>(exchange->body.data()),
                                     post ? static_cast<int>(exchange->body.size()) : 0,
                                     exchange->contentType.c_str(), exchange->timeoutSeconds * 1000,
                                     hintOf(exchange->priority),
                                     static_cast<double>(exchange->maxResponseBytes));
  // The map's shared pointer keeps the exchange alive while the browser works. The move comes
  // last, since the call above still reads the exchange's fields.
  transfers_.emplace(id, std::move(exchange));
}

// Moves what has arrived into the exchange and returns true once the exchange is finished, which
// tells the caller to drop the transfer.
bool BrowserTransport::moveOn(int id, HttpExchange& exchange) {
  double numbers[5] = {};
  int waiting = browser_fetch_progress(id, numbers);
  if (waiting > 0) {
    const size_t had = exchange.response.size();
    // The response grows first and the bytes are then copied in behind those already there, so the
    // chunks join in order.
    exchange.response.resize(had + static_cast<size_t>(waiting));
    browser_fetch_take(id, reinterpret_cast<uint8_t*>(exchange.response.data() + had));
    // Asking again after the take turns the result into -1 if the transfer is done, so its last
    // bytes and its end are handled in the same poll.
    waiting = browser_fetch_progress(id, numbers);
  }
  exchange.bytesSent = static_cast<uint64_t>(numbers[0]);
  exchange.bytesReceived = static_cast<uint64_t>(numbers[1]);
  exchange.bytesExpected = static_cast<uint64_t>(numbers[2]);
  // Zero means that nothing is waiting but the transfer still runs; only -1 goes on to the end.
  if (waiting >= 0) return false;
  // The cut mark and the headers are filled in before finish, so the exchange is complete when it
  // is told of its end.
  exchange.responseCut = numbers[4] != 0;
  takeHeaders(id, exchange);
  char* error = browser_fetch_error(id);
  // The status is 0 when the fetch failed before any answer came. The error text is freed only
  // after finish has returned.
  exchange.finish(static_cast<long>(numbers[3]), error);
  std::free(error);
  return true;
}

void BrowserTransport::poll() {
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    if (moveOn(it->first, *it->second)) {
      // No abort is needed here, as the transfer is done; the call just removes its table entry.
      // Erasing gives the next iterator, so the loop must not advance as well.
      browser_fetch_end(it->first, false);
      it = transfers_.erase(it);
    } else {
      ++it;
    }
  }
}

void BrowserTransport::cancel(const HttpExchange& exchange) {
  for (auto it = transfers_.begin(); it != transfers_.end(); ++it)
    if (it->second.get() == &exchange) {
      // The exchange is found by its address, and one that is not in the map is ignored. Unlike
      // the destructor, this does not call fail on it.
      browser_fetch_end(it->first, true);
      transfers_.erase(it);
      return;
    }
}

}  // namespace engine
