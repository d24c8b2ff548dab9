#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One HTTP transfer between a web request and its transport: what to send,
// and what has come back so far. The transport writes the second half while
// the transfer runs and calls finish() or fail() once at the end.
struct HttpExchange {
  enum class Method { Get, Post };
  // Which waiting transfer goes first when the transport has no free slot.
  enum class Priority { Low, Normal, High };

  // What to send.
  Method method = Method::Get;
  std::string url;
  std::string body;           // sent for Post
  std::string contentType;    // of the body
  double timeoutSeconds = 0;  // for the whole transfer; 0: none
  Priority priority = Priority::Normal;
  // The most response bytes kept; past it the transfer stops (0: no limit).
  uint64_t maxResponseBytes = 0;

  // What has happened so far.
  uint64_t bytesSent = 0;
  uint64_t bytesReceived = 0;
  uint64_t bytesExpected = 0;  // the response's announced length; 0: not known
  long responseCode = 0;       // 0: no response
  std::string response;
  bool responseCut = false;  // the answer went on past maxResponseBytes
  // The last response's header fields as they came, within kMaxHeaderBytes.
  std::vector<std::pair<std::string, std::string>> headers;
  static constexpr size_t kMaxHeaderBytes = 16 * 1024;

  bool done = false;
  std::string error;  // empty when none

  // The transfer ended: `transportError` empty means a response arrived, and
  // a status of 400 or more becomes the error text.
  void finish(long code, const std::string& transportError);
  // The transfer ended, or never began, for a reason of our own.
  void fail(const std::string& reason);

  // Keeps one header line of the response ("Name: value" or a status line,
  // which begins a new response and so forgets the headers of a redirect).
  void addHeaderLine(std::string_view line);
  // The value of header NAME (any letter case), or empty.
  std::string header(std::string_view name) const;

  // 0..1. With a body, sending is the first half and receiving the second;
  // 1 once done.
  float progress() const;
  // 0..1 of the response alone; 1 once done.
  float receivedProgress() const;
};

}  // namespace engine
