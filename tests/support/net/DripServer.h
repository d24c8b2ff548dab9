#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <httplib.h>

#include "support/net/LoopbackServer.h"

namespace testing_support {

// A real HTTP server on 127.0.0.1 that answers every GET and POST slowly: it announces
// `total` bytes, then sends `step` bytes every `interval`. With `holdAfter`
// set, it stops sending after that many bytes and holds the connection open
// until the server goes (a transfer that stalls part way).
class DripServer {
 public:
  struct Drip {
    size_t total = 64;
    size_t step = 1;
    std::chrono::milliseconds interval{20};
    size_t holdAfter = SIZE_MAX;
  };

  explicit DripServer(Drip drip) : drip_(drip) {
    auto answer = [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      res.set_content_provider(
          drip_.total, "application/octet-stream",
          [this](size_t offset, size_t, httplib::DataSink& sink) { return send(offset, sink); });
    };
    server_.server().set_keep_alive_max_count(1);  // so stopping never waits out an idle client
    // Held answers each keep a thread until the server stops.
    server_.server().new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    server_.server().Get(".*", answer);
    server_.server().Post(".*", answer);
  }
  ~DripServer() { stop(); }
  DripServer(const DripServer&) = delete;
  DripServer& operator=(const DripServer&) = delete;

  bool start() { return server_.start(); }
  void stop() {
    stopping_ = true;
    server_.stop();
  }
  std::string url(const std::string& path = "/") const { return server_.url(path); }
  int requests() const { return requests_; }

 private:
  bool send(size_t offset, httplib::DataSink& sink) {
    if (offset >= drip_.holdAfter) {
      // Held: nothing more is sent, until the client or the server goes.
      while (!stopping_ && sink.is_writable())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return false;
    }
    std::this_thread::sleep_for(drip_.interval);
    const size_t length = std::min({drip_.step, drip_.total - offset, drip_.holdAfter - offset});
    const std::string bytes(length, 'd');
    return !stopping_ && sink.write(bytes.data(), bytes.size());
  }

  static constexpr size_t kThreads = 32;

  const Drip drip_;
  LoopbackServer server_;
  std::atomic<bool> stopping_ = false;
  std::atomic<int> requests_ = 0;
};

}  // namespace testing_support
