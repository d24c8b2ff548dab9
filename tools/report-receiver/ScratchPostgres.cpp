/*
 * Builds a throwaway PostgreSQL server and hands out databases on it. The constructor makes a
 * temporary folder, gives it to another user when running as root, and lets start() run initdb and
 * then pg_ctl; createDatabase() can connect as soon as that is done. run() starts those programs
 * as the chosen user, so switchUser_ and the ids must be set before its first call. The destructor
 * stops the server before it deletes the folder.
 */
#include "tools/report-receiver/ScratchPostgres.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <libpq-fe.h>

#include "tools/common/SpawnedProgram.h"

namespace fs = std::filesystem;

namespace {

// A port nothing listens on now; the server takes it a moment later.
int freePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port stays 0 from the initialiser, which makes bind pick a free one; getsockname then
  // reads back which. Closing the socket frees that port for the server.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Lower case only, because PostgreSQL folds an unquoted name to lower case: a database created as
// Load would be called load, and a URL with Load would not find it.
bool isName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace

fs::path ScratchPostgres::binaries() {
  // Debian keeps the server's programs per major version, off the PATH.
  std::vector<fs::path> found;
  std::error_code error;
  // With the error code, a missing folder gives an empty listing instead of an exception, and the
  // caller gets an empty path.
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error))
    if (fs::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path() / "bin");
  if (!found.empty()) return *std::max_element(found.begin(), found.end());
  return {};
}

ScratchPostgres::ScratchPostgres(Options options) {
  if (binaries().empty())
    throw Unavailable("no PostgreSQL server programs (Debian's postgresql package)");
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/hijaiyah-postgres-XXXXXX";
  if (!mkdtemp(pattern)) throw Unavailable("cannot make a temporary folder");
  folder_ = pattern;
  if (geteuid() == 0) {
    const passwd* user = getpwnam("postgres");
    if (!user) user = getpwnam("nobody");
    if (!user) throw Unavailable("running as root, and no postgres or nobody user to run as");
    switchUser_ = true;
    userId_ = user->pw_uid;
    groupId_ = user->pw_gid;
    // mkdtemp leaves the folder open to its owner alone, so without the change of owner the
    // server's user could not create its data in it.
    if (chown(folder_.c_str(), userId_, groupId_) != 0)
      throw Unavailable("cannot hand " + folder_.string() + " to the server's user");
  }
  start(options);
}

void ScratchPostgres::start(const Options& options) {
  std::string output;
  if (run("initdb",
          {"-D", (folder_ / "data").string(), "-U", "hijaiyah", "--auth=trust", "-E", "UTF8",
           "--no-locale", "--no-sync"},
          output) != 0)
    throw Unavailable("initdb failed: " + output);
  // Chosen only after initdb is done, which keeps the time between finding the port and using it
  // short.
  port_ = freePort();
  // Travels as the single argument of -o; pg_ctl passes the options in it on to the server.
  const std::string settings =
      "-c listen_addresses=127.0.0.1 -c unix_socket_directories= -p " + std::to_string(port_) +
      " -c fsync=" + (options.fsync ? "on" : "off") + " -c max_connections=50";
  // -w waits, for up to 60 s, until the server accepts connections, so a zero status means it is
  // ready for use.
  if (run("pg_ctl",
          {"-D", (folder_ / "data").string(), "-l", (folder_ / "server.log").string(), "-o",
           settings, "-w", "-t", "60", "start"},
          output) != 0)
    throw Unavailable("pg_ctl start failed: " + output);
  started_ = true;
}

ScratchPostgres::~ScratchPostgres() {
  std::string output;
  // An immediate stop skips the orderly shutdown, which costs nothing as the data is about to go.
  // -w waits for the server to be gone before its files are removed.
  if (started_)
    run("pg_ctl", {"-D", (folder_ / "data").string(), "-m", "immediate", "-w", "stop"}, output);
  std::error_code error;
  if (!folder_.empty()) fs::remove_all(folder_, error);
}

int ScratchPostgres::run(const std::string& program, const std::vector<std::string>& arguments,
                         std::string& output) const {
  std::vector<std::string> words = {(binaries() / program).string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  SpawnedProgram::Options options;
  options.switchUser = switchUser_;
  options.userId = userId_;
  options.groupId = groupId_;
  options.folder = folder_.string();
  return SpawnedProgram::start(words, options).finish(output);
}

std::string ScratchPostgres::url(const std::string& database) const {
  // The user is the one initdb was given with -U, and trust authentication is why the URL has no
  // password.
  return "postgresql://hijaiyah@127.0.0.1:" + std::to_string(port_) + "/" + database;
}

std::string ScratchPostgres::createDatabase(const std::string& name) {
  if (!isName(name)) throw std::invalid_argument("a database name of a-z, 0-9 and _: " + name);
  // CREATE DATABASE needs a connection to some existing database, and initdb always makes
  // "postgres". PQfinish is due even when the connection failed, hence the owner.
  const std::unique_ptr<PGconn, decltype(&PQfinish)> connection(
      PQconnectdb(url("postgres").c_str()), &PQfinish);
  if (PQstatus(connection.get()) != CONNECTION_OK)
    throw Unavailable(std::string("cannot reach the scratch server: ") +
                      PQerrorMessage(connection.get()));
  // NAME was checked to be a plain identifier: nothing in it can change the statement.
  PGresult* made = PQexec(connection.get(), ("CREATE DATABASE " + name).c_str());
  // Read before PQclear frees the result; the error text below belongs to the connection and
  // outlives it. A name already taken ends up here as Unavailable.
  const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
  PQclear(made);
  if (!ok)
    throw Unavailable(std::string("cannot create a database: ") + PQerrorMessage(connection.get()));
  return url(name);
}
