/*
 * Listens on a loopback port and holds accepted connections open without touching them, so a
 * client connects and then waits until it gives up. The constructor binds, listens and starts a
 * thread that polls and accepts; the destructor tells that thread to stop, joins it, and only then
 * closes the sockets. The thread and connections() share the list of descriptors under a mutex.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A port on 127.0.0.1 that accepts every connection and then neither reads
// nor answers, for as long as it lives: a server that never answers. It
// counts the connections, so a test can count attempts.
class StallingServer {
 public:
  StallingServer() : listener_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address asks for port 0, so the system picks a free one. On failure port_ stays 0
    // and no thread starts, which started() reports as false.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 64) != 0)
      return;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { acceptUntilStopped(); });
  }
  ~StallingServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : accepted_) close(fd);
    close(listener_);
  }
  StallingServer(const StallingServer&) = delete;
  StallingServer& operator=(const StallingServer&) = delete;

  bool started() const { return port_ > 0; }
  std::string url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  size_t connections() const {
    std::lock_guard lock(mutex_);
    return accepted_.size();
  }

 private:
  void acceptUntilStopped() {
    while (!stopping_) {
      pollfd waiting{listener_, POLLIN, 0};
      // Waking every 20 ms lets the loop see stopping_ when nobody connects; blocking in accept()
      // would hold up the destructor's join.
      if (poll(&waiting, 1, 20) <= 0) continue;
      const int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      accepted_.push_back(fd);
    }
  }

  int listener_;
  int port_ = 0;
  std::atomic<bool> stopping_ = false;
  mutable std::mutex mutex_;
  std::vector<int> accepted_;
  std::thread thread_;
};

}  // namespace testing_support
