// hijaiyah-report-receiver: the HTTP service that takes the app's error
// reports and keeps them in SQLite or PostgreSQL, with pages to read them.
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <string>

#include <pthread.h>

#include "tools/common/ToolArguments.h"
#include "tools/report-receiver/ReportReceiver.h"
#include "tools/report-receiver/ReportStore.h"

namespace {

// The defaults quoted here are written out again in setupOf, so a change in one place needs the
// same change in the other.
const char* const kUsage =
    "usage: hijaiyah-report-receiver [OPTIONS]\n"
    "  --port N           port to listen on (default 8080; 0 picks a free one and prints it)\n"
    "  --host ADDRESS     numeric IPv4 address to listen on (default 127.0.0.1)\n"
    "  --database DB      an SQLite file (default reports.db, made when missing), or a\n"
    "                     PostgreSQL database as postgresql://USER@HOST:PORT/NAME\n"
    "  --db DB            the same as --database\n"
    "  --keep-days N      delete reports older than N days, at start and then hourly\n"
    "                     (default 90; 0 keeps them all)\n"
    "  --rate N           reports a second one device (its bundle_id and address) may post\n"
    "                     after its first burst (default 5; 0: no limit)\n"
    "  --burst N          reports one device may post at once (default 100)\n"
    "  --connections N    open connections at most (default 1000)\n"
    "  --per-address N    open connections at most from one address (default 64)\n"
    "  --threads N        threads that serve the connections (default 4)\n"
    "Reports arrive by POST at /ErrorLogCollector/error_collector.php. GET / shows the\n"
    "reports grouped by error, GET /reports?limit=N&before=ID lists the newest as JSON.\n"
    "SIGTERM or SIGINT stops it once every report it has read is stored and answered.\n";

// Holds every name setupOf asks for. A new option needs an entry here, a read in setupOf and a
// line in kUsage.
const ToolArguments::Syntax kSyntax = {
    {},
    {"--port", "--host", "--database", "--db", "--keep-days", "--rate", "--burst", "--connections",
     "--per-address", "--threads"}};

struct Setup {
  std::string host;
  int port;
  std::string database;
  ReportReceiver::Options options;
};

// Runs before serve opens anything, so a UsageError thrown here leaves no database or socket
// behind.
Setup setupOf(const ToolArguments& args) {
  if (!args.words().empty())
    throw ToolArguments::UsageError("unexpected \"" + args.words()[0] + "\"");
  Setup setup;
  setup.host = args.text("--host", "127.0.0.1");
  setup.port = static_cast<int>(args.whole("--port", 8080, 0, 65535));
  // --db is only the fallback: with both given --database wins, with --db alone its value is used,
  // with neither reports.db.
  setup.database = args.text("--database", args.text("--db", "reports.db"));
  if (setup.database.empty()) throw ToolArguments::UsageError("--database needs a file or a URL");
  ReportReceiver::Options& options = setup.options;
  options.retention.days = args.number("--keep-days", 90, 0, 100000);
  options.rate.perSecond = args.number("--rate", 5, 0, 1e9);
  options.rate.burst = args.number("--burst", 100, 1, 1e9);
  // The ranges on these three keep the casts to unsigned lossless, and the sum in
  // raiseOpenFileLimit far from overflow.
  options.limits.connections = static_cast<unsigned>(args.whole("--connections", 1000, 1, 100000));
  options.limits.perAddress = static_cast<unsigned>(args.whole("--per-address", 64, 1, 100000));
  options.limits.threads = static_cast<unsigned>(args.whole("--threads", 4, 1, 256));
  return setup;
}

// Room for every connection the options allow, and the database's files.
void raiseOpenFileLimit(unsigned connections) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  // 1000 connections want 1064 files: a soft limit of 1024 rises to 1064, but under a hard limit
  // of 512 the result is 512. A soft limit already high enough is left alone, and a failed call is
  // ignored, so the service then starts with the limit it has.
  const rlim_t wanted = std::min<rlim_t>(limit.rlim_max, connections + 64);
  if (limit.rlim_cur < wanted) {
    limit.rlim_cur = wanted;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// Where the reports go, for the start line: a PostgreSQL URL may hold a password.
std::string shownDatabase(const std::string& database) {
  return database.rfind("postgres", 0) == 0 ? "PostgreSQL" : database;
}

int serve(const Setup& setup) {
  // Blocked before any thread starts, so every thread inherits the mask and
  // the signals reach only the sigwait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  raiseOpenFileLimit(setup.options.limits.connections);

  // Declared before the receiver, which is given a reference to it: locals are destroyed in
  // reverse order, so the store outlives its user.
  const std::unique_ptr<ReportStore> store = ReportStore::open(setup.database);
  ReportReceiver receiver(*store, setup.options);
  // With --port 0 the number asked for is not the one in use, so the start line prints the port
  // returned here.
  const int port = receiver.listen(setup.host, setup.port);
  std::printf("Listening on http://%s:%d (reports kept in %s)\n", setup.host.c_str(), port,
              shownDatabase(setup.database).c_str());
  // Into a pipe or file stdout is buffered in full, and the line would stay unseen for as long as
  // sigwait blocks.
  std::fflush(stdout);
  int signal = 0;
  // A stop signal that came during startup has stayed pending because of the mask, and ends this
  // wait at once.
  sigwait(&stopSignals, &signal);
  receiver.stop();
  std::printf("Stopped\n");
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // setupOf is called inside the callback, so its UsageError is thrown through ToolArguments::run,
  // which also holds the usage text.
  return ToolArguments::run("hijaiyah-report-receiver", kUsage, argc, argv, kSyntax,
                            [](const ToolArguments& args) { return serve(setupOf(args)); });
}
