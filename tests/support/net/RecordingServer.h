#pragma once

#include <functional>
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

  // Sets the answer to the INDEX-th request (from 0), in place of the one status and body.
  using Answer = std::function<void(size_t index, httplib::Response&)>;

  explicit RecordingServer(int status = 200, std::string answer = "OK")
      : RecordingServer([status, answer](size_t, httplib::Response& res) {
          res.status = status;
          res.set_content(answer, "text/plain");
        }) {}

  explicit RecordingServer(Answer answer) : answer_(std::move(answer)) {
    auto record = [this](const httplib::Request& req, httplib::Response& res) {
      size_t index = 0;
      {
        std::lock_guard lock(mutex_);
        index = seen_.size();
        seen_.push_back(
            {req.method, req.path, req.get_header_value("Content-Type"), req.body, req.params});
      }
      answer_(index, res);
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
  const Answer answer_;
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
};

}  // namespace testing_support
