#pragma once

#include <sys/types.h>

#include <string>
#include <thread>
#include <vector>

// The receiver program running beside the load test, on a free port.
class ReceiverProcess {
 public:
  // Starts PROGRAM with "--port 0" and ARGUMENTS, and waits for its start line.
  ReceiverProcess(const std::string& program, const std::vector<std::string>& arguments);
  ~ReceiverProcess();
  ReceiverProcess(const ReceiverProcess&) = delete;
  ReceiverProcess& operator=(const ReceiverProcess&) = delete;

  int port() const { return port_; }
  // Its peak resident memory so far, in MB.
  double peakMegabytes() const;
  // SIGTERM, then waits; seconds until it had exited, and its status in STATUS.
  double stop(int* status = nullptr);

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  int port_ = 0;
  std::thread drain_;
};
