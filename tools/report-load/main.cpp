// hijaiyah-report-load: the load test of the report receiver. Posters on
// 127.0.0.1 against each store, kept-alive and fresh connections, small and
// large reports; a stop in the middle of a load; then the abuse cases.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/common/ToolArguments.h"
#include "tools/report-load/AbuseCases.h"
#include "tools/report-load/LoadRun.h"
#include "tools/report-load/ReceiverProcess.h"
#include "tools/report-receiver/ScratchPostgres.h"

namespace {

const char* const kUsage =
    "usage: hijaiyah-report-load [--seconds S] [--clients N] [--store sqlite|postgresql]\n"
    "                            [--no-abuse]\n"
    "  --seconds S   how long each load runs (default 60)\n"
    "  --clients N   posters at once (default 32)\n"
    "  --store KIND  only that store (default both)\n"
    "  --no-abuse    skip the abuse cases\n"
    "Starts hijaiyah-report-receiver from beside itself, and a PostgreSQL server of its\n"
    "own; sends traffic to 127.0.0.1 only.\n";

// The receiver's rate limit stays on, far above what the posters send.
const std::vector<std::string> kLoadOptions = {"--rate",     "1000000000",  "--burst",
                                               "1000000000", "--keep-days", "0"};

// What the runs share. The postgres pointer stays null unless that store is wanted, so
// database(true) must not be called without it.
struct Setup {
  std::string receiver;
  std::filesystem::path folder;
  std::unique_ptr<ScratchPostgres> postgres;
  int made = 0;

  // Every call gives a new name, load_1, load_2 and so on, so that each run starts with no reports
  // and its stored count can be compared directly. For SQLite the result is a file path in the
  // folder.
  std::string database(bool onPostgres) {
    const std::string name = "load_" + std::to_string(++made);
    return onPostgres ? postgres->createDatabase(name) : (folder / (name + ".db")).string();
  }
  std::vector<std::string> arguments(const std::string& database) const {
    std::vector<std::string> words = {"--database", database};
    words.insert(words.end(), kLoadOptions.begin(), kLoadOptions.end());
    return words;
  }
};

// Four runs for one store, two kinds of connection by two sizes: at 60 s a run, about four
// minutes. Each has its own receiver and database, and the receiver is stopped as it goes out of
// scope at the end of the round.
void loads(Setup& setup, bool onPostgres, const LoadRun::Plan& base) {
  for (const bool keepAlive : {true, false}) {
    for (const size_t bytes : {size_t{200}, size_t{256 * 1024}}) {
      const std::string database = setup.database(onPostgres);
      ReceiverProcess receiver(setup.receiver, setup.arguments(database));
      LoadRun::Plan plan = base;
      plan.port = receiver.port();
      plan.keepAlive = keepAlive;
      plan.reportBytes = bytes;
      const LoadRun::Figures f = LoadRun::run(plan);
      // Asked after run() has joined its posters, so no post is still on its way. The count must
      // equal the answered posts exactly; a -1 from a failed query also prints as a MISMATCH.
      const long long stored = LoadRun::storedCount(receiver.port());
      std::printf(
          "  %-10s %-10s %3d clients %7s: %8.0f reports/s  p50 %6.2f ms  p99 %6.2f ms"
          "  sent %zu = stored %lld%s  (%zu failed)\n",
          onPostgres ? "PostgreSQL" : "SQLite", keepAlive ? "kept-alive" : "fresh", plan.clients,
          bytes == 200 ? "200 B" : "256 KiB", f.perSecond(), f.p50Ms, f.p99Ms, f.answered, stored,
          stored == static_cast<long long>(f.answered) ? "" : "  MISMATCH", f.failed);
      std::fflush(stdout);
    }
  }
}

// Checks that a report answered with 200 outlives a SIGTERM. The receiver is stopped under load, a
// second one is started on the same database, and its count is compared with what the posters were
// told.
void stopMidLoad(Setup& setup, bool onPostgres, const LoadRun::Plan& base) {
  const std::string database = setup.database(onPostgres);
  auto receiver = std::make_unique<ReceiverProcess>(setup.receiver, setup.arguments(database));
  LoadRun::Plan plan = base;
  plan.port = receiver->port();
  // A base of 60 s becomes a 10 s run with the signal at 5 s; a base of 4 s stays 4 s, with the
  // signal at 2 s.
  plan.seconds = std::min(base.seconds, 10.0);
  // The stop arrives through a plain function pointer, so the lambda can capture nothing and gets
  // the receiver as its context. It runs on this thread while the posters go on, and their later
  // posts count as failed.
  const LoadRun::Figures f = LoadRun::run(
      plan, plan.seconds / 2, [](void* r) { static_cast<ReceiverProcess*>(r)->stop(); },
      receiver.get());
  // The first receiver has already exited inside run(), so the two do not hold the database at
  // once, though the new object is made before the old one is destroyed.
  receiver = std::make_unique<ReceiverProcess>(setup.receiver, setup.arguments(database));
  const long long stored = LoadRun::storedCount(receiver->port());
  // More stored than answered is fine here: a report may be saved and its answer lost in the
  // shutdown. Fewer means that an acknowledged report is gone.
  std::printf("  %-10s SIGTERM half way through a %.0f s load: answered %zu, stored %lld%s\n",
              onPostgres ? "PostgreSQL" : "SQLite", plan.seconds, f.answered, stored,
              stored >= static_cast<long long>(f.answered) ? " (every answered post is stored)"
                                                           : "  LOST REPORTS");
  std::fflush(stdout);
}

int loadTest(const ToolArguments& args) {
  Setup setup;
  // Found from the running executable rather than the working directory, so the tool can be
  // started from anywhere as long as both programs sit in one folder.
  setup.receiver =
      (std::filesystem::canonical("/proc/self/exe").parent_path() / "hijaiyah-report-receiver")
          .string();
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array, not a pointer
  // to a literal.
  char pattern[] = "/tmp/hijaiyah-load-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
  setup.folder = pattern;
  LoadRun::Plan plan;
  plan.seconds = args.number("--seconds", 60, 1, 3600);
  plan.clients = static_cast<int>(args.whole("--clients", 32, 1, 512));
  const std::string only = args.text("--store", "");
  if (!only.empty() && only != "sqlite" && only != "postgresql")
    throw ToolArguments::UsageError("--store is sqlite or postgresql, not \"" + only + "\"");
  // False stands for SQLite and true for PostgreSQL, as in the onPostgres parameters. An empty
  // --store passes both tests below, so both stores are run, SQLite first.
  std::vector<bool> stores;
  if (only != "postgresql") stores.push_back(false);
  if (only != "sqlite") {
    setup.postgres = std::make_unique<ScratchPostgres>(ScratchPostgres::Options{.fsync = true});
    stores.push_back(true);
  }
  std::printf("load (%.0f s a run):\n", plan.seconds);
  for (const bool onPostgres : stores) loads(setup, onPostgres, plan);
  for (const bool onPostgres : stores) stopMidLoad(setup, onPostgres, plan);
  if (!args.has("--no-abuse")) AbuseCases(setup.receiver, setup.folder.string()).runAll();
  // With an error code, a failed cleanup does not throw away a finished test. The return value is
  // 0 whatever the runs printed, so a MISMATCH or LOST REPORTS has to be read from the output.
  std::error_code error;
  std::filesystem::remove_all(setup.folder, error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return ToolArguments::run("hijaiyah-report-load", kUsage, argc, argv,
                            {{"--no-abuse"}, {"--seconds", "--clients", "--store"}}, loadTest);
}
