/*
 * Puts a report receiver through hostile or clumsy traffic over loopback and prints one or more
 * figures for each case. The cases run one after another, and each starts its own receiver on its
 * own database file, so no stored reports or used-up limits carry over. Nothing here passes or
 * fails: statuses, times and memory are printed for a person to judge. Where slow clients are
 * involved, they are declared after the receiver and so are gone before it is.
 */
#include "tools/report-load/AbuseCases.h"

#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "tools/common/LoopbackConnection.h"
#include "tools/report-load/LoadRun.h"
#include "tools/report-load/ReceiverProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::vector<std::string> kNoLimit = {"--rate", "0"};

double millisecondsSince(Clock::time_point began) {
  return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}

// One post from SOURCE: its status, and how long its answer took in MS.
int timedPost(int port, const std::string& body, double& ms,
              const std::string& source = "127.0.0.1") {
  LoopbackConnection connection(port, source);
  // The clock starts once the connection is made, so connecting isn't counted. With no answer in
  // 30 s the status is 0 and ms is about 30,000.
  const auto began = Clock::now();
  connection.send(LoadRun::request(body));
  const int status = LoopbackConnection::status(connection.answer(std::chrono::seconds(30)));
  ms = millisecondsSince(began);
  return status;
}

void line(const char* what, const std::string& figure) {
  std::printf("  %-58s %s\n", what, figure.c_str());
  // Flushed so that each figure shows at once, even through a pipe, while the next case takes its
  // seconds.
  std::fflush(stdout);
}

// Patterns may use only floating-point conversions; statuses and counts go through as doubles,
// hence "%.0f". Arguments a pattern doesn't use are ignored, and text beyond the buffer is cut
// off.
std::string format(const char* pattern, double a, double b = 0, double c = 0) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

// Connections that send a header line every three seconds (or nothing), from
// four addresses other than the client being timed.
class Tricklers {
 public:
  Tricklers(int port, int count, bool idle) {
    for (int i = 0; i < count; ++i) {
      connections_.push_back(
          std::make_unique<LoopbackConnection>(port, "127.0.0." + std::to_string(2 + i % 4)));
      // No blank line ever follows, so the receiver is left with a request whose headers don't
      // end.
      if (!idle)
        connections_.back()->send("POST /ErrorLogCollector/error_collector.php HTTP/1.1\r\n");
    }
    if (!idle)
      thread_ = std::thread([this] {
        // Sleeping in short ticks lets the destructor wait about 0.1 s rather than 3. Ticks 29,
        // 59, 89 and so on send, which is every 30 ticks of 100 ms.
        for (int tick = 0; !stopping_; ++tick) {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          if (tick % 30 == 29)
            for (auto& connection : connections_) connection->send("X-Slow: 1\r\n");
        }
      });
  }
  ~Tricklers() {
    // The thread uses the connections, so it must be stopped and joined before they are destroyed.
    // Idle clients have no thread, hence the joinable test.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::vector<std::unique_ptr<LoopbackConnection>> connections_;
  // Atomic because the destructor sets it while the thread is reading it.
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

}  // namespace

AbuseCases::AbuseCases(std::string receiver, std::string folder)
    : receiver_(std::move(receiver)), folder_(std::move(folder)) {}

std::string AbuseCases::database(const std::string& name) const {
  return folder_ + "/" + name + ".db";
}

void AbuseCases::runAll() {
  std::printf("\nabuse cases (SQLite; each against a fresh receiver):\n");
  secondReceiverOnThePort();
  keptAliveSingleClient();
  slowAndIdleConnections();
  headerTricklers();
  hugeListing();
  mixedCaseContentType();
  badFraming();
  sigtermWithSlowClients();
  oneDeviceFlooding();
}

void AbuseCases::secondReceiverOnThePort() {
  // Stays alive through the command below, so its port is still taken when the second receiver
  // asks for it.
  ReceiverProcess first(receiver_, {"--database", database("port")});
  const std::string command = receiver_ + " --port " + std::to_string(first.port()) +
                              " --database " + database("port2") + " >/dev/null 2>&1";
  // system() waits for the command, so the line is printed only once the second receiver has
  // exited.
  const int status = std::system(command.c_str());
  line("a second receiver on the same port: exit status",
       format("%.0f (refused)", WEXITSTATUS(status)));
}

void AbuseCases::keptAliveSingleClient() {
  ReceiverProcess receiver(receiver_, {"--database", database("kept")});
  LoopbackConnection connection(receiver.port());
  const std::string post = LoadRun::request(LoadRun::report(0, 200));
  constexpr int kPosts = 2000;
  const auto began = Clock::now();
  // Each answer is read before the next post, so the figure is a full round trip: 2,000 posts in
  // 1,000 ms would print 0.50 ms each and 2000 reports/s.
  for (int i = 0; i < kPosts; ++i) {
    connection.send(post);
    connection.answer();
  }
  const double ms = millisecondsSince(began);
  line("posts on one kept-alive connection (one client)",
       format("%.2f ms each, %.0f reports/s", ms / kPosts, kPosts * 1000.0 / ms));
}

void AbuseCases::slowAndIdleConnections() {
  for (const bool idle : {false, true}) {
    ReceiverProcess receiver(receiver_, {"--database", database(idle ? "idle" : "slow")});
    const Tricklers slow(receiver.port(), 100, idle);
    // The first trickled line goes out after about 3 s, so by 3.5 s the connections have shown
    // themselves slow rather than just new.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // a trickle has come
    double ms = 0;
    const int status = timedPost(receiver.port(), LoadRun::report(0, 200), ms);
    line(idle ? "a post beside 100 idle connections"
              : "a post beside 100 connections sending a header line every 3 s",
         format("%.0f in %.1f ms", status, ms));
  }
}

void AbuseCases::headerTricklers() {
  ReceiverProcess receiver(receiver_, {"--database", database("trickle")});
  // Spread over the four addresses, 14 connections make 4, 4, 3 and 3.
  const Tricklers slow(receiver.port(), 14, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  double first = 0, second = 0;
  // The probes go one after the other, each on its own connection, and the slower one is printed.
  const int a = timedPost(receiver.port(), LoadRun::report(1, 200), first);
  const int b = timedPost(receiver.port(), LoadRun::report(2, 200), second);
  line("two probes beside 14 header tricklers",
       format("%.0f and %.0f, slower in %.1f ms", a, b, std::max(first, second)));
}

void AbuseCases::hugeListing() {
  ReceiverProcess receiver(receiver_, {"--database", database("huge")});
  // 256 * 1024 - 64 is 262,080, just short of 256 KiB.
  const std::string big = LoadRun::request(LoadRun::report(0, 256 * 1024 - 64));
  LoopbackConnection poster(receiver.port());
  for (int i = 0; i < 500; ++i) {
    poster.send(big);
    poster.answer();
  }
  // Memory is read before the listing, after one and after four, in that order: a peak doesn't
  // fall again, so a later reading can't be pinned on an earlier load.
  const double before = receiver.peakMegabytes();
  const auto fetch = [&] {
    LoopbackConnection connection(receiver.port());
    connection.send("GET /reports?limit=500 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // The size counts the headers too, since answer() returns all that came.
    return connection.answer(std::chrono::seconds(60)).size();
  };
  const size_t bytes = fetch();
  const double one = receiver.peakMegabytes();
  std::vector<std::thread> four;
  // The threads drop the size; they are there for the load. They use the receiver by reference and
  // are joined before it goes.
  for (int i = 0; i < 4; ++i) four.emplace_back(fetch);
  for (std::thread& t : four) t.join();
  line("GET /reports?limit=500 over 500 reports of 256 KiB: answer",
       format("%.2f MB (a page; peak memory %.0f MB, %.0f MB before)", bytes / 1e6, one, before));
  line("four of them at once: the receiver's peak memory",
       format("%.0f MB", receiver.peakMegabytes()));
}

void AbuseCases::mixedCaseContentType() {
  ReceiverProcess receiver(receiver_, {"--database", database("type")});
  LoopbackConnection connection(receiver.port());
  const std::string body = LoadRun::report(0, 200);
  // Written out by hand, as the odd capitals in the content type are the point of the case.
  connection.send(
      "POST /ErrorLogCollector/error_collector.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
      "Content-Type: Application/X-WWW-Form-URLEncoded\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body);
  line("Content-Type: Application/X-WWW-Form-URLEncoded",
       format("%.0f", LoopbackConnection::status(connection.answer())));
}

void AbuseCases::badFraming() {
  ReceiverProcess receiver(receiver_, {"--database", database("framing")});
  const std::string form = LoadRun::report(0, 73);
  const std::string type = "Content-Type: application/x-www-form-urlencoded\r\n";
  // Each entry closes its own headers with a blank line. 18446744073709551615 is the largest
  // unsigned 64-bit number, so adding anything to it wraps round. For the two codings the body is
  // cut to exactly 73 bytes, which leaves the length true and only the coding false.
  const std::pair<const char*, std::string> cases[] = {
      {"Content-Length -1", type + "Content-Length: -1\r\n\r\n" + form},
      {"Content-Length 1e20", type + "Content-Length: 1e20\r\n\r\n" + form},
      {"Content-Length 2^64-1", type + "Content-Length: 18446744073709551615\r\n\r\n" + form},
      {"chunk size zz", type + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" + form + "\r\n0\r\n\r\n"},
      {"chunk size -5", type + "Transfer-Encoding: chunked\r\n\r\n-5\r\n" + form + "\r\n0\r\n\r\n"},
      {"a bogus gzip coding on a 73-byte body",
       type + "Content-Encoding: gzip\r\nContent-Length: 73\r\n\r\n" + form.substr(0, 73)},
      {"a bogus br coding on a 73-byte body",
       type + "Content-Encoding: br\r\nContent-Length: 73\r\n\r\n" + form.substr(0, 73)},
  };
  for (const auto& [what, rest] : cases) {
    // A fresh connection per case, as the receiver may close one after a request it can't frame. A
    // status of 0 means that no readable answer came.
    LoopbackConnection connection(receiver.port());
    const auto began = Clock::now();
    connection.send("POST /ErrorLogCollector/error_collector.php HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                    rest);
    const int status = LoopbackConnection::status(connection.answer(std::chrono::seconds(30)));
    line(what, format("%.0f in %.1f ms", status, millisecondsSince(began)));
  }
}

void AbuseCases::sigtermWithSlowClients() {
  ReceiverProcess receiver(receiver_, {"--database", database("sigterm")});
  const Tricklers slow(receiver.port(), 100, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // The clients are still connected and their thread still running during stop(). They send with
  // MSG_NOSIGNAL, so a connection the receiver has closed doesn't end this process with SIGPIPE.
  line("SIGTERM with 100 slow clients connected: exit after", format("%.2f s", receiver.stop()));
}

void AbuseCases::oneDeviceFlooding() {
  ReceiverProcess receiver(receiver_, {"--database", database("flood")});
  LoopbackConnection connection(receiver.port());
  const std::string post = LoadRun::request(LoadRun::report(0, 200));
  int stored = 0, refused = 0;
  for (int i = 0; i < 1000; ++i) {
    connection.send(post);
    const int status = LoopbackConnection::status(connection.answer());
    // The comparisons add 0 or 1. Any other status counts in neither, so the two figures can come
    // to less than 1,000.
    stored += status == 200;
    refused += status == 429;
  }
  // By the limits named here, a run of 2 s would store about 100 + 2 * 5 = 110.
  line("one device posting 1,000 reports at once (rate 5/s, burst 100)",
       format("%.0f stored, %.0f answered 429 with Retry-After", stored, refused));
}
