#pragma once

#include <string>

// The ways a receiver was seen to fail under abuse, each tried against a
// fresh receiver and printed with its figure.
class AbuseCases {
 public:
  // RECEIVER: the program; FOLDER: where the SQLite files go.
  AbuseCases(std::string receiver, std::string folder);
  void runAll();

 private:
  void secondReceiverOnThePort();
  void keptAliveSingleClient();
  void slowAndIdleConnections();
  void headerTricklers();
  void hugeListing();
  void mixedCaseContentType();
  void badFraming();
  void sigtermWithSlowClients();
  void oneDeviceFlooding();

  std::string database(const std::string& name) const;

  const std::string receiver_;
  const std::string folder_;
};
