#pragma once

#include <atomic>
#include <string>
#include <thread>

#include <httplib.h>

namespace testing_support {

// A real HTTP server on 127.0.0.1, on a port of the system's choosing, served
// from a thread of its own. Add routes through server(), then start().
class LoopbackServer {
 public:
  // No delayed answers: headers and body go out as separate writes.
  LoopbackServer() { server_.set_tcp_nodelay(true); }
  ~LoopbackServer() { stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& server() { return server_; }

  // False when no port could be bound. Connections queue from the moment it returns.
  bool start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] {
      server_.listen_after_bind();
      finished_ = true;
    });
    return true;
  }

  // Waits for handlers still running; release any that block first.
  void stop() {
    if (!thread_.joinable()) return;
    // A stop that comes before the thread has begun to listen is lost, and the
    // server would then listen for ever: wait for it to be running first.
    while (!server_.is_running() && !finished_) std::this_thread::yield();
    server_.stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::atomic<bool> finished_{false};
  int port_ = 0;
};

}  // namespace testing_support
