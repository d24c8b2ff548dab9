#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "app/diag/LogSubscription.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/net/WebForm.h"

// The app-wide error reporter. Every error and exception the log hears, and
// every report handed to collectError(), goes as one form post to the error
// collection endpoint, and once more to the alternate endpoint when that post
// fails. The endpoints are base URLs from the settings errorReport.primary and
// errorReport.alternate; with neither set, reports are skipped.
//
// One collector lives for the whole run: the first one records itself and is
// kept across scene loads, later ones destroy their own object.
//
// Neither a burst of errors nor a hostile endpoint can swamp the frame or the
// memory:
//   - at most kMaxInFlight reports are posted at once and kMaxWaiting wait
//     their turn; reports beyond that are dropped and counted, and the count
//     is logged once per storm: when the queue has emptied, or every
//     kStormLineSeconds while it lasts;
//   - only the first kMaxAnswerBytes of an answer are read (the status is what
//     counts), and every post gives up after postTimeoutSeconds;
//   - an endpoint that answers 429 or 503 with Retry-After holds every report
//     back for that long (at most kLongestHold). A report comes back after a
//     hold at most kMostTries times in all, within kMostSecondsTrying of its
//     first try, and is then given up with one line. While reports are held,
//     the oldest beyond kMaxWaiting are dropped.
class ErrorLogCollector : public engine::ComponentOf<ErrorLogCollector> {
 public:
  static constexpr const char* kPath = "/ErrorLogCollector/error_collector.php";
  static constexpr const char* kPrimarySetting = "errorReport.primary";
  static constexpr const char* kAlternateSetting = "errorReport.alternate";
  static constexpr size_t kMaxInFlight = 4;
  static constexpr size_t kMaxWaiting = 64;
  static constexpr uint64_t kMaxAnswerBytes = 1024;
  static constexpr int kMostTries = 3;
  static constexpr double kMostSecondsTrying = 600;
  static constexpr double kLongestHold = 600;
  static constexpr double kStormLineSeconds = 60;

  // Real seconds a post may take before it counts as failed.
  double postTimeoutSeconds = 30;

  // The recorded collector; otherwise the first one in the loaded scenes, or
  // a new object "ErrorLogCollector" carrying one. Needs a running player.
  static ErrorLogCollector& instance();

  // Starts one report and returns at once.
  void collectError(std::string url, std::string objectCallerName, std::string errorType,
                    std::string errorText);
  // "ANDROID", "iPHONE", or "PC" for every other platform.
  static std::string getDevice();
  // The form of one report, its six fields in the order they are sent.
  static engine::WebForm reportForm(const std::string& url, const std::string& objectCallerName,
                                    const std::string& errorType, const std::string& errorText);
  // BASE (trailing slashes dropped) and the fixed path; empty for an empty base.
  static std::string endpointUrl(const std::string& base);

  size_t reportsInFlight() const { return inFlight; }
  size_t reportsWaiting() const { return waiting.size(); }
  // Dropped since the last line that said how many were.
  size_t reportsDropped() const { return dropped; }
  // The endpoint asked to wait, and the wait is not over.
  bool holding() const;

  void awake() override;
  void start() override;
  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  struct Report {
    std::string url;
    std::string objectCallerName;
    std::string errorType;
    std::string errorText;
    int tries = 0;
    double firstTry = 0;  // frame time
  };
  // Counts one report in flight for as long as its routine lives, however it ends.
  class InFlight;

  void logCallback(const std::string& message, const std::string& stackTrace, engine::LogType type);
  engine::Routine reportRoutine(Report report);
  // Starts waiting reports while there is room in flight and no hold.
  void pump();
  void dropOne();
  // Logs the drops of a storm that has ended, or has lasted kStormLineSeconds.
  void reportDrops();
  void holdBack(Report report, double seconds);
  static bool anyEndpoint();

  static engine::Ref<ErrorLogCollector> _instance;

  LogSubscription logListener;
  size_t inFlight = 0;
  std::deque<Report> waiting;
  size_t dropped = 0;
  double stormBegan = 0;
  double holdUntil = 0;  // frame time
};
