/*
 * Serves two very large downloads over LoopbackServer and measures how much of them went out. The
 * constructor sets up the routes and start() opens the port; httplib then calls a content provider
 * repeatedly for each answer, on the server's threads. Both providers send through write(), which
 * adds to one total shared by all requests.
 */
#pragma once

#include <algorithm>
#include <atomic>
#include <string>

#include <httplib.h>

#include "support/net/LoopbackServer.h"

namespace testing_support {

// A real HTTP server on 127.0.0.1 whose answers never end for a client that
// keeps reading: /chunked sends 500 MB chunk by chunk, /length announces 3 GB
// with Content-Length and sends them. Each answers with STATUS (200 unless
// told), and counts the bytes it managed to write.
class FloodServer {
 public:
  static constexpr size_t kChunkedBytes = size_t{500} * 1024 * 1024;
  // The size_t operand keeps the product out of int, which 3 * 1024 * 1024 * 1024 = 3221225472
  // would overflow.
  static constexpr size_t kAnnouncedBytes = size_t{3} * 1024 * 1024 * 1024;

  explicit FloodServer(int status = 200) : status_(status) {
    const httplib::Server::Handler chunked = [this](const httplib::Request&,
                                                    httplib::Response& res) {
      res.status = status_;
      res.set_chunked_content_provider("text/plain",
                                       [this](size_t offset, httplib::DataSink& sink) {
                                         // The offset counts the body bytes already sent. 500 MB
                                         // is exactly 8000 blocks of 64 KB, so the last block ends
                                         // on the limit, and the next call ends the chunked body
                                         // with done().
                                         if (offset >= kChunkedBytes) {
                                           sink.done();
                                           return true;
                                         }
                                         return write(sink, kBlock);
                                       });
    };
    const httplib::Server::Handler announced = [this](const httplib::Request&,
                                                      httplib::Response& res) {
      res.status = status_;
      res.set_content_provider(kAnnouncedBytes, "text/plain",
                               [this](size_t, size_t length, httplib::DataSink& sink) {
                                 // Here length is what remains of the announced size, so the
                                 // smaller of the two never runs past Content-Length.
                                 return write(sink, std::min(length, kBlock));
                               });
    };
    server_.server().set_keep_alive_max_count(1);
    server_.server().Get("/chunked.*", chunked).Post("/chunked.*", chunked);
    server_.server().Get("/length.*", announced).Post("/length.*", announced);
  }

  bool start() { return server_.start(); }
  std::string url(const std::string& path) const { return server_.url(path); }
  size_t bytesWritten() const { return written_; }

 private:
  static constexpr size_t kBlock = 64 * 1024;

  bool write(httplib::DataSink& sink, size_t bytes) {
    const std::string block(bytes, 'f');
    // A failed write, as when the client has gone, leaves the total alone and returns false, which
    // makes httplib give up the answer.
    if (!sink.write(block.data(), block.size())) return false;
    written_ += bytes;
    return true;
  }

  LoopbackServer server_;
  const int status_;
  std::atomic<size_t> written_ = 0;
};

}  // namespace testing_support
