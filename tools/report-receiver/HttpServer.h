#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct MHD_Daemon;

// An HTTP/1.1 server over libmicrohttpd: a few threads, each waiting on its
// connections with epoll, so slow or idle clients cost a connection slot and
// nothing else. The handler gets each request once its body is whole and
// answers it at once or later, from any thread: a request waiting for its
// answer holds no thread.
//
// Before a body is read, the server itself refuses one over maxBodyBytes
// (413) and one with a content coding (400). Connections are capped overall
// and per client address, and one idle for idleSeconds is closed.
class HttpServer {
 public:
  struct Limits {
    size_t maxBodyBytes = 1024 * 1024;
    unsigned connections = 1000;
    unsigned perAddress = 64;
    unsigned idleSeconds = 10;
    unsigned threads = 4;
  };
  struct Request {
    std::string method;
    std::string path;
    std::string clientAddress;  // numeric, without the port
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::pair<std::string, std::string>> query;  // decoded
    std::string body;

    // Header or query value by name (headers in any letter case), or empty.
    std::string header(std::string_view name) const;
    std::string param(std::string_view name) const;
    bool hasParam(std::string_view name) const;
  };
  struct Response {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  using Answer = std::function<void(Response)>;
  using Handler = std::function<void(const Request&, Answer)>;

  // The port could not be listened on; the message says why.
  class ListenError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  HttpServer(Handler handler, Limits limits);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Starts serving HOST:PORT (PORT 0: one the system picks) and returns the
  // port. Throws ListenError, for one a running program holds among others.
  int listen(const std::string& host, int port);
  // Takes no new connections; those open are served on.
  void stopAccepting();
  // Closes every connection and stops the threads.
  void stop();

  static Response text(int status, std::string body);

 private:
  class Exchange;
  struct Callbacks;

  Handler handler_;
  Limits limits_;
  MHD_Daemon* daemon_ = nullptr;
  int socket_ = -1;
  bool accepting_ = false;
};
