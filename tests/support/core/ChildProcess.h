#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/core/Program.h"
#include "tools/common/SpawnedProgram.h"

namespace testing_support {

// A program of the build running beside the test, its standard output and
// error read through a pipe; stopped (SIGTERM, then waited for) when the
// object goes. For the tools' tests, which link what the tools share.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {(buildDirectory() / program).string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const SpawnedProgram spawned = SpawnedProgram::start(words, {});
    pid_ = spawned.pid;
    output_ = spawned.output;
  }
  ~ChildProcess() {
    stop();
    if (output_ >= 0) close(output_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool running() const { return pid_ > 0 && !exitStatus_; }

  // The next line of output, or nothing once TIMEOUT passes or the output ends.
  std::optional<std::string> readLine(
      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
      if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || output_ < 0) return std::nullopt;
      pollfd ready{output_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[4096];
      const ssize_t got = read(output_, chunk, sizeof chunk);
      if (got <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<size_t>(got));
    }
  }

  // Ends the program; its exit status (-1 when a signal ended it).
  int stop() {
    if (pid_ <= 0) return -1;
    if (!exitStatus_) {
      kill(pid_, SIGTERM);
      wait();
    }
    return *exitStatus_;
  }
  // Waits for the program to end by itself.
  int wait() {
    if (pid_ <= 0) return -1;
    if (!exitStatus_) {
      int status = 0;
      waitpid(pid_, &status, 0);
      exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return *exitStatus_;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string buffer_;
  std::optional<int> exitStatus_;
};

}  // namespace testing_support
