#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// A PostgreSQL server of its own for tests and the load test: initdb into a
// temporary folder, pg_ctl start on a free port of 127.0.0.1 (no Unix socket,
// trust for local clients only), stopped and removed when this object goes.
// It needs Debian's postgresql package; the server refuses to run as root,
// so a root process runs it as the "postgres" user that package makes (or
// "nobody").
class ScratchPostgres {
 public:
  class Unavailable : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  struct Options {
    // Off for tests (a commit need not reach the disk); on for figures.
    bool fsync = false;
  };

  // Throws Unavailable with the reason when the server cannot be made.
  explicit ScratchPostgres(Options options);
  ~ScratchPostgres();
  ScratchPostgres(const ScratchPostgres&) = delete;
  ScratchPostgres& operator=(const ScratchPostgres&) = delete;

  int port() const { return port_; }
  // A new empty database NAME (letters, digits, _), as a postgresql:// URL.
  std::string createDatabase(const std::string& name);
  std::string url(const std::string& database) const;

  // The folder holding initdb and pg_ctl; empty when none is installed.
  static std::filesystem::path binaries();

 private:
  // Runs PROGRAM from binaries() with ARGUMENTS, as the server's user; its
  // exit status, with its output in OUTPUT.
  int run(const std::string& program, const std::vector<std::string>& arguments,
          std::string& output) const;
  void start(const Options& options);

  std::filesystem::path folder_;
  int port_ = 0;
  bool started_ = false;
  unsigned userId_ = 0;
  unsigned groupId_ = 0;
  bool switchUser_ = false;
};
