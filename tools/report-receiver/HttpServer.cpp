/*
 * Serves HTTP on libmicrohttpd's own pool of epoll threads and passes each complete request to one
 * handler. The library calls onRequest several times per request: once with the headers, once per
 * piece of body, then with no data when the body is over. An Exchange, hung on the library's
 * context pointer, carries the request between those calls. The handler may answer at once or
 * later from another thread, and the connection is suspended in between. listen() comes first,
 * stopAccepting() may then shut the door on new clients, and stop() ends the daemon.
 */
#include "tools/report-receiver/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

#include <microhttpd.h>

namespace {

// Header names and coding names are compared without regard to case. The casts matter because
// tolower is undefined for a negative char.
bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Called by the library for each pair; MHD_YES asks for the next. A query key with no "=" comes
// with a null value and is kept as an empty one, and repeated keys stay in the order given.
MHD_Result collect(void* pairs, MHD_ValueKind, const char* key, const char* value) {
  static_cast<Pairs*>(pairs)->emplace_back(key ? key : "", value ? value : "");
  return MHD_YES;
}

std::string addressOf(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return {};
  char text[INET6_ADDRSTRLEN] = {};
  const sockaddr* address = info->client_addr;
  if (address->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
  else if (address->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
              sizeof text);
  // Still empty for an address that is neither IPv4 nor IPv6.
  return text;
}

// The library's own notes are about clients that went away or sent
// nonsense: a server under abuse would print one for every such client.
void quiet(void*, const char*, va_list) {}

// The body is copied because the Response it belongs to may be gone before the library has sent
// it. Destroying the response drops this function's reference; the queued one lives on until it is
// sent. MHD_NO, returned from the request callback, makes the library close the connection.
MHD_Result send(MHD_Connection* connection, const HttpServer::Response& answer) {
  MHD_Response* response = MHD_create_response_from_buffer(
      answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
  if (!response) return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
  for (const auto& [name, value] : answer.headers)
    MHD_add_response_header(response, name.c_str(), value.c_str());
  const MHD_Result queued =
      MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
  MHD_destroy_response(response);
  return queued;
}

}  // namespace

// The first match wins, and a missing header looks the same as an empty one.
std::string HttpServer::Request::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (sameLetters(key, name)) return value;
  return {};
}

std::string HttpServer::Request::param(std::string_view name) const {
  for (const auto& [key, value] : query)
    if (key == name) return value;
  return {};
}

// Tells "?a=" from no "a" at all, which param() gives alike as an empty string. Names in the query
// are matched with their case.
bool HttpServer::Request::hasParam(std::string_view name) const {
  return std::any_of(query.begin(), query.end(),
                     [&](const auto& pair) { return pair.first == name; });
}

HttpServer::Response HttpServer::text(int status, std::string body) {
  Response response;
  response.status = status;
  response.body = std::move(body) + "\n";
  return response;
}

// One request on a connection, from its headers to its answer. The handler's
// answer may come from another thread: whoever comes second, the answer or
// the suspension, wakes the connection.
class HttpServer::Exchange {
 public:
  Request request;
  std::optional<Response> early;  // refused before the body was read
  size_t received = 0;            // body bytes so far
  bool dispatched = false;

  // If the handler answers before it returns, suspended_ is still false and the response is simply
  // left for answeredOrSuspend() to find. If it answers later, resuming makes the library call
  // onRequest again, which sends it.
  void answer(Response response, MHD_Connection* connection) {
    std::lock_guard lock(mutex_);
    response_ = std::move(response);
    if (suspended_) MHD_resume_connection(connection);
  }
  // True when the answer is there; else the connection sleeps until it is.
  bool answeredOrSuspend(MHD_Connection* connection) {
    // The check and the suspension happen under one lock. Without it an answer could slip in
    // between them, see no suspension to undo, and leave the connection asleep.
    std::lock_guard lock(mutex_);
    if (response_) return true;
    suspended_ = true;
    MHD_suspend_connection(connection);
    return false;
  }
  // The reference is used after the lock is released, so a response must not be replaced once set:
  // the handler has to call its callback no more than once.
  const std::optional<Response>& response() {
    std::lock_guard lock(mutex_);
    return response_;
  }

 private:
  std::mutex mutex_;
  std::optional<Response> response_;
  bool suspended_ = false;
};

struct HttpServer::Callbacks {
  static constexpr size_t kMostDiscarded = 8 * 1024 * 1024;

  static MHD_Result onRequest(void* self, MHD_Connection* connection, const char* url,
                              const char* method, const char*, const char* data, size_t* size,
                              void** context) {
    HttpServer& server = *static_cast<HttpServer*>(self);
    // The library keeps one raw pointer per request, so a shared_ptr is put on the heap and that
    // pointer leads to it. It is null on the first call of a request.
    auto*& exchange = *reinterpret_cast<std::shared_ptr<Exchange>**>(context);
    if (!exchange) {
      exchange = new std::shared_ptr<Exchange>(std::make_shared<Exchange>());
      begin(server, **exchange, connection, url, method);
      return (*exchange)->early ? send(connection, *(*exchange)->early) : MHD_YES;
    }
    Exchange& ex = **exchange;
    if (*size > 0) {
      // A body a little too long is read to its end and dropped, so that
      // the client, still sending, gets to read the answer; past
      // kMostDiscarded the connection is answered and closed at once.
      ex.received += *size;
      if (ex.received > kMostDiscarded) return send(connection, tooLong(server));
      // With a limit of 1000 and two pieces of 600, the first is kept; the second brings the count
      // to 1200 and the body is emptied. Setting the size to 0 tells the library that the whole
      // piece was taken.
      if (ex.received <= server.limits_.maxBodyBytes) ex.request.body.append(data, *size);
      else ex.request.body.clear();
      *size = 0;
      return MHD_YES;
    }
    // No data means that the body is complete. One that was too long is refused here and does not
    // reach the handler.
    if (ex.received > server.limits_.maxBodyBytes) return send(connection, tooLong(server));
    if (!ex.dispatched) {
      // Set before the handler runs, because onRequest comes back here after a resume and must not
      // dispatch the same request twice.
      ex.dispatched = true;
      // The callback holds its own share of the Exchange, so the object lasts until the handler
      // has let go of the callback, even if the library has dropped its share.
      std::shared_ptr<Exchange> held = *exchange;
      server.handler_(ex.request, [held, connection](Response response) {
        held->answer(std::move(response), connection);
      });
      if (!ex.answeredOrSuspend(connection)) return MHD_YES;
    }
    return ex.response() ? send(connection, *ex.response()) : MHD_YES;
  }

  static void begin(HttpServer& server, Exchange& ex, MHD_Connection* connection, const char* url,
                    const char* method) {
    Request& request = ex.request;
    request.method = method;
    request.path = url;
    request.clientAddress = addressOf(connection);
    MHD_get_connection_values(connection, MHD_HEADER_KIND, collect, &request.headers);
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, collect, &request.query);
    const std::string coding = request.header("Content-Encoding");
    if (!coding.empty() && !sameLetters(coding, "identity"))
      ex.early =
          text(400, "a body is taken as it is, with no content coding (not \"" + coding + "\")");
    const std::string length = request.header("Content-Length");
    // A chunked body has no length to check beforehand; onRequest counts it as it arrives.
    if (length.empty()) return;
    // The library reads lengths itself; one too long for it to count (2^64-1
    // means "unknown" to it) would leave the request waiting for ever.
    const bool digits =
        length.size() <= 18 &&
        std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Eighteen digits fit in 64 bits, so stoull cannot overflow. "+5" gets 400 and 8388609 gets
    // 413 at once, while 8388608 passes here and is held to maxBodyBytes as it is read.
    if (!digits) ex.early = text(400, "Content-Length \"" + length + "\" is not a length");
    else if (std::stoull(length) > kMostDiscarded) ex.early = tooLong(server);
  }

  static Response tooLong(const HttpServer& server) {
    return text(413, "a body is at most " + std::to_string(server.limits_.maxBodyBytes) + " bytes");
  }

  // Runs when the library is done with a request, whether it was answered or broken off, and gives
  // up the library's share of the Exchange.
  static void onCompleted(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    delete *reinterpret_cast<std::shared_ptr<Exchange>**>(context);
    *context = nullptr;
  }
};

HttpServer::HttpServer(Handler handler, Limits limits)
    : handler_(std::move(handler)), limits_(limits) {}

HttpServer::~HttpServer() { stop(); }

namespace {

// The listening socket, made here rather than by the library so that a port
// another program holds is refused with the reason (and never shared with it).
int listeningSocket(const std::string& host, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
    throw HttpServer::ListenError("\"" + host + "\" is not a numeric IPv4 address");
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw HttpServer::ListenError(std::string("no socket: ") + std::strerror(errno));
  const int one = 1;
  // Lets a restarted server take its port again while connections of the previous one linger in
  // TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);  // not SO_REUSEPORT
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, SOMAXCONN) != 0) {
    // The reason is read before close(), which may overwrite errno.
    const std::string why =
        errno == EADDRINUSE ? "the port is in use by another program" : std::strerror(errno);
    close(fd);
    throw HttpServer::ListenError("cannot listen on " + host + " port " + std::to_string(port) +
                                  ": " + why);
  }
  return fd;
}

// For a port of 0 the system picks a free one, and this is how the caller learns which.
int boundPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

}  // namespace

int HttpServer::listen(const std::string& host, int port) {
  socket_ = listeningSocket(host, port);
  // The options travel as C varargs, which convert nothing to the type the library expects, so
  // these Limits fields have to be unsigned int. Suspending a connection needs
  // MHD_ALLOW_SUSPEND_RESUME.
  daemon_ = MHD_start_daemon(
      MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG, 0, nullptr,
      nullptr, &Callbacks::onRequest, this, MHD_OPTION_LISTEN_SOCKET, socket_,
      MHD_OPTION_THREAD_POOL_SIZE, limits_.threads, MHD_OPTION_CONNECTION_LIMIT,
      limits_.connections, MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits_.perAddress,
      MHD_OPTION_CONNECTION_TIMEOUT, limits_.idleSeconds, MHD_OPTION_NOTIFY_COMPLETED,
      &Callbacks::onCompleted, nullptr, MHD_OPTION_EXTERNAL_LOGGER, &quiet, nullptr,
      MHD_OPTION_END);
  // The daemon did not take over the socket, so it is closed here.
  if (!daemon_) {
    close(socket_);
    socket_ = -1;
    throw ListenError("cannot start serving on " + host + " port " + std::to_string(port));
  }
  const int bound = boundPort(socket_);
  socket_ = -1;  // the daemon's now: it closes it when it stops
  accepting_ = true;
  return bound;
}

// Clients already connected go on being served. Quiescing hands the listening socket back to the
// caller, so it is closed here; the flag makes a second call do nothing.
void HttpServer::stopAccepting() {
  if (!daemon_ || !accepting_) return;
  accepting_ = false;
  const int fd = MHD_quiesce_daemon(daemon_);
  if (fd >= 0) close(fd);
}

// The library requires that no connection is still suspended when its daemon stops, so the handler
// must have given its outstanding answers by now. Clearing the pointer lets the destructor call
// this again without effect.
void HttpServer::stop() {
  if (!daemon_) return;
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
}
