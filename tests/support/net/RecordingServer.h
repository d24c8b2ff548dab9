#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>

#include "support/net/LoopbackServer.h"

namespace testing_support {

// A real HTTP server on 127.0.0.1 that answers every GET and POST with one
// status and body (200 "OK" unless told otherwise: 500 makes a broken
// endpoint) and keeps every request it saw, in the order they came.
class RecordingServer {
 public:
  struct Seen {
    std::string method;
    std::string path;
    std::string contentType;
    std::string body;  // as it came, still URL-encoded for a form
    httplib::Params form;
  };

  explicit RecordingServer(int status = 200, std::string answer = "OK")
      : status_(status), answer_(std::move(answer)) {
    auto record = [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        seen_.push_back(
            {req.method, req.path, req.get_header_value("Content-Type"), req.body, req.params});
      }
      res.status = status_;
      res.set_content(answer_, "text/plain");
    };
    // One request a connection, so stopping never waits out an idle client.
    server_.server().set_keep_alive_max_count(1);
    server_.server().Get(".*", record);
    server_.server().Post(".*", record);
  }

  bool start() { return server_.start(); }
  void stop() { server_.stop(); }
  std::string url(const std::string& path = "") const { return server_.url(path); }

  std::vector<Seen> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  size_t count() const {
    std::lock_guard lock(mutex_);
    return seen_.size();
  }

 private:
  LoopbackServer server_;
  const int status_;
  const std::string answer_;
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
};

}  // namespace testing_support
