// hijaiyah-report-receiver: a small HTTP server that takes the app's error
// reports and keeps them in an SQLite database, for development and tests.
#include <charconv>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include <pthread.h>

#include "tools/report-receiver/ReportReceiver.h"
#include "tools/report-receiver/ReportStore.h"

namespace {

const char* const kUsage =
    "usage: hijaiyah-report-receiver [--port N] [--db FILE] [--host ADDRESS]\n"
    "  --port N        port to listen on (default 8080; 0 picks a free one)\n"
    "  --db FILE       SQLite database of the reports (default reports.db)\n"
    "  --host ADDRESS  address to listen on (default 127.0.0.1)\n"
    "Reports arrive by POST at /ErrorLogCollector/error_collector.php; GET\n"
    "/reports?limit=N lists the newest as JSON.\n";

struct Options {
  int port = 8080;
  std::string database = "reports.db";
  std::string host = "127.0.0.1";
  bool help = false;
};

struct UsageError {
  std::string message;
};

// Digits and nothing else: strtol would take " 80" and "+80" too.
int parsePort(const std::string& text) {
  int port = -1;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, port);
  if (text.empty() || error != std::errc() || at != end || port < 0 || port > 65535)
    throw UsageError{"--port takes a number from 0 to 65535, not \"" + text + "\""};
  return port;
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg != "--port" && arg != "--db" && arg != "--host")
      throw UsageError{"unknown option \"" + arg + "\""};
    if (i + 1 >= argc) throw UsageError{arg + " needs a value"};
    const std::string value = argv[++i];
    if (arg == "--port") options.port = parsePort(value);
    else if (arg == "--db") options.database = value;
    else options.host = value;
  }
  if (options.database.empty()) throw UsageError{"--db needs a file name"};
  return options;
}

// Stops the server on SIGINT or SIGTERM. The signals are blocked in every
// thread and taken by this one, so no handler runs at an unsafe moment.
class StopOnSignal {
 public:
  explicit StopOnSignal(ReportReceiver& receiver) {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
    thread_ = std::thread([this, &receiver] {
      int signal = 0;
      sigwait(&signals_, &signal);
      if (signal != 0) receiver.stop();
    });
  }
  ~StopOnSignal() {
    // Serving ended on its own: wake the waiting thread.
    pthread_kill(thread_.native_handle(), SIGTERM);
    thread_.join();
  }
  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;

 private:
  sigset_t signals_;
  std::thread thread_;
};

int fail(const std::string& message, int status) {
  std::fprintf(stderr, "hijaiyah-report-receiver: %s\n", message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = parse(argc, argv);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "hijaiyah-report-receiver: %s\n\n%s", e.message.c_str(), kUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  try {
    ReportStore store(options.database);
    ReportReceiver receiver(store);
    const int port = receiver.bind(options.host, options.port);
    if (port <= 0)
      return fail("cannot listen on " + options.host + " port " + std::to_string(options.port), 1);
    const StopOnSignal stopOnSignal(receiver);
    std::printf("Listening on http://%s:%d (reports kept in %s)\n", options.host.c_str(), port,
                options.database.c_str());
    std::fflush(stdout);
    if (!receiver.serve()) return fail("serving stopped with an error", 1);
  } catch (const StoreError& e) {
    return fail(e.what(), 1);
  } catch (const std::exception& e) {
    return fail(e.what(), 1);
  }
  return 0;
}
