#pragma once

#include <string>

#include <httplib.h>

#include "tools/report-receiver/ReportStore.h"

// The HTTP side of the receiver. The app posts its error reports to kReportPath;
// kListPath answers with the newest reports as JSON:
//   {"count": N, "reports": [{"id", "received_at", "bundle_id", ...}, ...]}
// newest first, at most ?limit= of them (kDefaultLimit unless given).
class ReportReceiver {
 public:
  static constexpr const char* kReportPath = "/ErrorLogCollector/error_collector.php";
  static constexpr const char* kListPath = "/reports";
  static constexpr int kDefaultLimit = 20;
  static constexpr int kMaxLimit = 500;

  explicit ReportReceiver(ReportStore& store);
  ReportReceiver(const ReportReceiver&) = delete;
  ReportReceiver& operator=(const ReportReceiver&) = delete;

  // The port bound on HOST (PORT 0: one the system picks), or -1.
  int bind(const std::string& host, int port);
  // Serves until stop(); false when serving could not begin.
  bool serve();
  void stop() { server_.stop(); }

 private:
  void receive(const httplib::Request& request, httplib::Response& response,
               const httplib::ContentReader& reader);
  void list(const httplib::Request& request, httplib::Response& response);

  ReportStore& store_;
  httplib::Server server_;
};
