#pragma once

#include <memory>
#include <string>

#include "tools/report-receiver/HttpServer.h"
#include "tools/report-receiver/RateLimiter.h"
#include "tools/report-receiver/ReportStore.h"
#include "tools/report-receiver/ReportWriter.h"

// The receiver's HTTP side:
//   POST kReportPath           a report, as the app posts it
//   GET  kListPath             the newest reports as JSON, a page at a time:
//        ?limit=N&before=ID&group=GROUP
//        {"count": N, "reports": [{"id", "received_at", "bundle_id", ...}], "next": ID}
//        with at most kPageBytes of report text; "next" (when there is more)
//        is the `before` of the next page
//   GET  /                     the groups of reports, as a page to read
//   GET  /groups/GROUP         one group's reports, ?before=ID for older ones
// A report is answered once it is stored. A sender (bundle_id and address)
// over its rate is answered 429 with Retry-After, and so is every sender, with
// 503, while the store is behind.
class ReportReceiver {
 public:
  static constexpr const char* kReportPath = "/ErrorLogCollector/error_collector.php";
  static constexpr const char* kListPath = "/reports";
  static constexpr int kDefaultLimit = 20;
  static constexpr int kMaxLimit = 500;
  static constexpr size_t kPageBytes = 1024 * 1024;
  static constexpr int kGroupsShown = 200;
  static constexpr int kGroupPageReports = 50;

  struct Options {
    HttpServer::Limits limits;
    RateLimiter::Rate rate;
    ReportWriter::Retention retention;
  };

  ReportReceiver(ReportStore& store, Options options);
  ReportReceiver(const ReportReceiver&) = delete;
  ReportReceiver& operator=(const ReportReceiver&) = delete;

  // The port now served on HOST (PORT 0: one the system picks); throws
  // HttpServer::ListenError.
  int listen(const std::string& host, int port);
  // Takes no more connections, stores and answers every report already read,
  // gives the answers a moment to go out, and closes the rest.
  void stop();

 private:
  using Request = HttpServer::Request;
  using Answer = HttpServer::Answer;

  void handle(const Request& request, const Answer& answer);
  void receive(const Request& request, const Answer& answer);
  void list(const Request& request, const Answer& answer);
  void groupsPage(const Answer& answer);
  void groupPage(const Request& request, const std::string& groupId, const Answer& answer);

  ReportStore& store_;
  RateLimiter limiter_;
  ReportWriter writer_;
  HttpServer server_;
};
