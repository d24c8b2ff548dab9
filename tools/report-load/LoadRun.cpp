/*
 * Loads a receiver with posts from many threads and measures what comes back. run() gives each
 * poster thread one prebuilt request, which it sends over and over until a shared deadline,
 * counting successes and failures in two atomics and keeping latencies in a list of its own. Once
 * the threads are joined, the lists are merged into the percentiles. storedCount() asks the
 * receiver how many reports it holds, so that a caller can set that beside the answered figure.
 */
#include "tools/report-load/LoadRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/common/LoopbackConnection.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reorders VALUES, since nth_element sorts just enough to put the wanted element in its place.
// With four values and a share of 0.50 the index is 2, the third smallest; the min() keeps a share
// of 1 inside the vector.
double percentile(std::vector<double>& values, double share) {
  if (values.empty()) return 0;
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * values.size()));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
  return values[at];
}

}  // namespace

std::string LoadRun::report(int client, size_t bytes) {
  std::string body = "bundle_id=org.hijaiyah.load_1.0.0_ANDROID&device_type=Load+Phone+" +
                     std::to_string(client) +
                     "&url=org.hijaiyah.load&object_caller=Error+Log+Collector"
                     "&error_type=Texture+" +
                     std::to_string(client) + "+too+big&error_text=";
  // The fixed fields come to 163 characters for a one-digit client, so 200 bytes means 37 of
  // padding. When BYTES is smaller than the fields nothing is added, and the test avoids an
  // unsigned subtraction that would wrap.
  body.append(bytes > body.size() ? bytes - body.size() : 0, 'x');
  return body;
}

std::string LoadRun::request(const std::string& body) {
  return "POST /ErrorLogCollector/error_collector.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Asks for a single report to keep the answer small, as only its "count" is read. -1 stands for an
// answer that is not 200 or has no end of headers.
long long LoadRun::storedCount(int port) {
  LoopbackConnection connection(port);
  connection.send("GET /reports?limit=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  const std::string answer = connection.answer(std::chrono::seconds(60));
  const size_t body = answer.find("\r\n\r\n");
  if (LoopbackConnection::status(answer) != 200 || body == std::string::npos) return -1;
  return nlohmann::json::parse(answer.substr(body + 4))["count"].get<long long>();
}

LoadRun::Figures LoadRun::run(const Plan& plan, double stopAfter, void (*stop)(void*),
                              void* stopContext) {
  std::atomic<size_t> answered = 0, failed = 0;
  // One inner list per poster, and the outer vector is not resized while they run, so the threads
  // need no lock.
  std::vector<std::vector<double>> latencies(static_cast<size_t>(plan.clients));
  const auto began = Clock::now();
  const auto end = began + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(plan.seconds));
  std::vector<std::thread> posters;
  for (int client = 0; client < plan.clients; ++client)
    posters.emplace_back([&, client] {
      const std::string post = request(report(client, plan.reportBytes));
      std::unique_ptr<LoopbackConnection> connection;
      while (Clock::now() < end) {
        // Each poster a phone of its own, with its own address.
        if (!connection)
          connection = std::make_unique<LoopbackConnection>(
              plan.port, "127.0.1." + std::to_string(client % 250 + 1));
        // The clock starts once the connection object exists, so its construction counts in the
        // run's seconds but not in the latency.
        const auto sent = Clock::now();
        const bool stored = connection->connected() && connection->send(post) &&
                            LoopbackConnection::status(connection->answer()) == 200;
        // Failed posts are timed too and so weigh on the percentiles.
        latencies[static_cast<size_t>(client)].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        ++(stored ? answered : failed);
        if (!stored || !plan.keepAlive) connection.reset();
        // Keeps a poster from spinning when the receiver is gone, as after STOP.
        if (!stored) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  if (stop && stopAfter > 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(stopAfter));
    stop(stopContext);
  }
  for (std::thread& poster : posters) poster.join();
  Figures figures;
  // Measured after the joins: the deadline is checked between posts, so a run outlasts the plan by
  // its last answers.
  figures.seconds = std::chrono::duration<double>(Clock::now() - began).count();
  figures.answered = answered;
  figures.failed = failed;
  std::vector<double> all;
  for (const auto& each : latencies) all.insert(all.end(), each.begin(), each.end());
  figures.p50Ms = percentile(all, 0.50);
  figures.p99Ms = percentile(all, 0.99);
  return figures;
}
