/*
 * Queues error reports and posts them as forms, a few at a time. Reports enter through
 * logCallback() or collectError() and join waiting; pump() starts a reportRoutine() for them while
 * slots, activity and the hold allow. A routine tries the primary endpoint, then the alternate if
 * that fails, hands its report to holdBack() when asked to wait, and calls pump() again. The
 * shared inFlight, waiting and holdUntil decide when the next report may go.
 */
#include "app/diag/ErrorLogCollector.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>

#include "app/diag/AppService.h"
#include "app/diag/ReportFields.h"
#include "app/diag/RequestOutcome.h"
#include "engine/core/Application.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/net/HttpStatus.h"
#include "engine/net/WebRequest.h"

namespace {

constexpr const char* kLogCaller = "Error Log Collector";
constexpr const char* kReleaseTimer = "releaseHeldReports";

std::shared_ptr<engine::WebRequest> sendPost(const std::string& url, const engine::WebForm& form,
                                             double timeoutSeconds) {
  auto post = engine::WebRequest::post(url, form);
  post->setTimeout(timeoutSeconds).setMaxResponseBytes(ErrorLogCollector::kMaxAnswerBytes).send();
  return post;
}

// The wait an endpoint asks for with 429 or 503 and Retry-After, if it does.
std::optional<double> askedToWait(const engine::WebRequest& post) {
  if (post.responseCode() != 429 && post.responseCode() != 503) return std::nullopt;
  // Retry-After may hold seconds or an HTTP date, and a date needs the current time to become a
  // wait. The result is capped below, so 3600 s becomes 600 s.
  const auto seconds =
      engine::retryAfterSeconds(post.responseHeader("Retry-After"), std::time(nullptr));
  if (!seconds) return std::nullopt;
  return std::min(*seconds, ErrorLogCollector::kLongestHold);
}

std::string wholeSeconds(double seconds) {
  return std::to_string(static_cast<long long>(seconds + 0.5));
}

}  // namespace

engine::Ref<ErrorLogCollector> ErrorLogCollector::_instance;

class ErrorLogCollector::InFlight {
 public:
  explicit InFlight(ErrorLogCollector& collector) : collector_(&collector) { ++collector.inFlight; }
  ~InFlight() { release(); }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

  // Lowers the count at most once: reportRoutine() calls this before its end, and the destructor
  // calls it again.
  void release() {
    if (!counted_) return;
    counted_ = false;
    if (collector_) --collector_->inFlight;
  }

 private:
  // A Ref rather than a plain pointer, so a routine that ends after its collector is gone leaves
  // the count alone.
  engine::Ref<ErrorLogCollector> collector_;
  bool counted_ = true;
};

ErrorLogCollector& ErrorLogCollector::instance() {
  return AppService::instance(_instance, "ErrorLogCollector");
}

void ErrorLogCollector::awake() { AppService::claim(_instance, *this); }

void ErrorLogCollector::start() {
  // The listener checks its collector, so a line logged while the collector
  // is being destroyed finds it gone rather than dangling.
  logListener.listen([self = engine::Ref<ErrorLogCollector>(this)](const std::string& message,
                                                                   const std::string& trace,
                                                                   engine::LogType type) {
    if (self) self->logCallback(message, trace, type);
  });
  if (!anyEndpoint())
    engine::Log::info(std::string("Error reports are off: neither ") + kPrimarySetting + " nor " +
                      kAlternateSetting + " is set");
}

void ErrorLogCollector::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("postTimeoutSeconds", postTimeoutSeconds);
}

// The message travels as the error type and the trace as the error text. The collector's own lines
// are Log::info, which the type test turns away; logging an error while reporting would make
// reports about reports.
void ErrorLogCollector::logCallback(const std::string& message, const std::string& stackTrace,
                                    engine::LogType type) {
  if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
  collectError(engine::Application::identifier(), kLogCaller, message, stackTrace);
}

void ErrorLogCollector::collectError(std::string url, std::string objectCallerName,
                                     std::string errorType, std::string errorText) {
  if (!anyEndpoint()) return;  // said once, at start
  if (waiting.size() >= kMaxWaiting) {
    // dropOne() only counts. What is lost is the new report without a hold, or the front of the
    // queue during one.
    dropOne();
    // Held reports age while new ones come: the oldest make room. Otherwise
    // the first errors of a burst, which tell most, are the ones kept.
    if (!holding()) return reportDrops();
    waiting.pop_front();
  }
  waiting.push_back(
      {std::move(url), std::move(objectCallerName), std::move(errorType), std::move(errorText)});
  pump();
}

bool ErrorLogCollector::holding() const { return engine::Time::time() < holdUntil; }

void ErrorLogCollector::pump() {
  // An inactive collector refuses routines; its reports wait until it is back.
  while (!holding() && inFlight < kMaxInFlight && !waiting.empty() && isActiveAndEnabled()) {
    // Taken off the queue before the routine starts, since a routine calls pump() itself and must
    // not meet the same report again. The inFlight test relies on the routine taking its slot, in
    // its first line, before startRoutine() returns.
    Report next = std::move(waiting.front());
    waiting.pop_front();
    startRoutine(reportRoutine(std::move(next)));
  }
  reportDrops();
}

void ErrorLogCollector::dropOne() {
  if (dropped++ == 0) stormBegan = engine::Time::time();
}

void ErrorLogCollector::reportDrops() {
  if (dropped == 0) return;
  // While reports still wait, a storm whose first drop came at 100 s stays unlogged until a call
  // at 160 s or later; an emptied queue lets it be logged at once.
  if (!waiting.empty() && engine::Time::time() - stormBegan < kStormLineSeconds) return;
  engine::Log::info("Dropped " + std::to_string(std::exchange(dropped, 0)) + " error reports: " +
                    std::to_string(kMaxWaiting) + " were already waiting to be sent");
  stormBegan = engine::Time::time();
}

void ErrorLogCollector::holdBack(Report report, double seconds) {
  const double now = engine::Time::time();
  // A report first tried at 100 s and told at 400 s to wait 350 s would return 650 s after its
  // first try, over the 600 s limit, so it is given up.
  if (report.tries >= kMostTries || now + seconds - report.firstTry > kMostSecondsTrying) {
    engine::Log::info("Gave up an error report after " + std::to_string(report.tries) +
                      " tries: the endpoint still asks to wait");
    return;
  }
  if (!holding())
    engine::Log::info("Error reports held back for " + wholeSeconds(seconds) +
                      " s: the endpoint asks to wait");
  // A later, shorter wait never ends a hold early.
  holdUntil = std::max(holdUntil, now + seconds);
  waiting.push_front(std::move(report));
  // The front goes first, so with 64 already waiting the report just put back is the one dropped.
  while (waiting.size() > kMaxWaiting) {
    dropOne();
    waiting.pop_front();
  }
  // One timer, for the end of the longest hold.
  cancelInvoke(kReleaseTimer);
  // Clearing holdUntil ends the hold even if rounding fires the timer a moment early; pump() would
  // otherwise start nothing and no timer would be left.
  invoke(kReleaseTimer, holdUntil - now, [this] {
    holdUntil = 0;
    pump();
  });
}

engine::Routine ErrorLogCollector::reportRoutine(Report report) {
  InFlight slot(*this);
  if (report.tries++ == 0) report.firstTry = engine::Time::time();
  engine::Log::info("Collecting Error Log...");
  const engine::WebForm form =
      reportForm(report.url, report.objectCallerName, report.errorType, report.errorText);
  const engine::Settings& settings = engine::Settings::global();
  auto post = sendPost(endpointUrl(settings.getString(kPrimarySetting)), form, postTimeoutSeconds);
  co_await engine::waitUntilDone(*post);
  // An endpoint that asks to wait is not down: its alternate is the same service.
  if (!askedToWait(*post) && RequestOutcome::failed(*post)) {
    engine::Log::info("Collecting Error Log Using Alternate URL...");
    post = sendPost(endpointUrl(settings.getString(kAlternateSetting)), form, postTimeoutSeconds);
    co_await engine::waitUntilDone(*post);
  }
  // Must come before holdBack() and pump(): with four reports in flight, pump() would still count
  // this one and start nothing.
  slot.release();
  if (const auto wait = askedToWait(*post)) holdBack(std::move(report), *wait);
  else
    engine::Log::info(RequestOutcome::failed(*post) ? "Failed Collecting Error!"
                                                    : "Error Collected!");
  pump();
}

std::string ErrorLogCollector::getDevice() {
  switch (engine::Application::platform()) {
    case engine::Platform::Android: return "ANDROID";
    case engine::Platform::IPhone: return "iPHONE";
    default: return "PC";
  }
}

engine::WebForm ErrorLogCollector::reportForm(const std::string& url,
                                              const std::string& objectCallerName,
                                              const std::string& errorType,
                                              const std::string& errorText) {
  const std::string bundleId =
      engine::Application::identifier() + "_" + engine::Application::version() + "_" + getDevice();
  // The order must match ReportFields::kFields, since the loop pairs values and fields by index.
  const std::string values[] = {
      bundleId, engine::Application::deviceModel(), url, objectCallerName, errorType, errorText};
  engine::WebForm form;
  for (size_t i = 0; i < ReportFields::kCount; ++i) {
    const ReportFields::Field& field = ReportFields::kFields[i];
    form.add(field.name, ReportFields::fit(values[i], field.maxBytes));
  }
  return form;
}

std::string ErrorLogCollector::endpointUrl(const std::string& base) {
  // "host//" and "host" both give "host" plus kPath; a base of slashes alone gives an empty
  // string, as an empty base does.
  const size_t end = base.find_last_not_of('/');
  if (end == std::string::npos) return {};
  return base.substr(0, end + 1) + kPath;
}

bool ErrorLogCollector::anyEndpoint() {
  const engine::Settings& settings = engine::Settings::global();
  return settings.isConfigured(kPrimarySetting) || settings.isConfigured(kAlternateSetting);
}
