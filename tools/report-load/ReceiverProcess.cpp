/*
 * Runs the receiver as a child process whose output comes through a pipe. The constructor reads
 * that pipe itself until the port is known, then hands it to a thread that empties it for the rest
 * of the child's life. stop() ends the child, which ends the pipe and so the thread; the
 * destructor depends on that order before it closes the descriptor.
 */
#include "tools/report-load/ReceiverProcess.h"

#include "tools/common/SpawnedProgram.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

ReceiverProcess::ReceiverProcess(const std::string& program,
                                 const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {program, "--port", "0"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  SpawnedProgram::Options options;
  options.withErrors = false;
  const SpawnedProgram spawned = SpawnedProgram::start(words, options);
  pid_ = spawned.pid;
  output_ = spawned.output;
  // Its start line, then the port.
  std::string line;
  char c;
  const std::string prefix = "Listening on http://127.0.0.1:";
  while (read(output_, &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (line.rfind(prefix, 0) == 0) {
      port_ = std::stoi(line.substr(prefix.size()));
      break;
    }
    line.clear();
  }
  if (port_ == 0) throw std::runtime_error("the receiver did not start: " + line);
  // Its report lines are read and dropped, so that a full pipe never holds it up.
  drain_ = std::thread([fd = output_] {
    char sink[65536];
    while (read(fd, sink, sizeof sink) > 0) {
    }
  });
}

ReceiverProcess::~ReceiverProcess() {
  if (pid_ > 0) stop();
  if (output_ >= 0) close(output_);
}

// The kernel gives the figure in kB, so 20480 comes out as 20. The result is 0 once the receiver
// has been stopped.
double ReceiverProcess::peakMegabytes() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

double ReceiverProcess::stop(int* status) {
  if (pid_ <= 0) return 0;
  const auto began = std::chrono::steady_clock::now();
  kill(pid_, SIGTERM);
  int raw = 0;
  waitpid(pid_, &raw, 0);
  // Makes a second stop(), or the destructor's, do nothing; the reaped pid may by then belong to
  // another process.
  pid_ = -1;
  if (drain_.joinable()) drain_.join();  // the pipe ended with the program
  // A receiver killed by a signal has no exit status and is given as -1.
  if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}
