#include "app/diag/ErrorLogCollector.h"

#include <memory>
#include <utility>

#include "app/diag/AppService.h"
#include "app/diag/ReportFields.h"
#include "engine/core/Application.h"
#include "engine/core/Settings.h"
#include "engine/net/WebRequest.h"

namespace {

constexpr const char* kTolerated = "java.io.EOFException";
constexpr const char* kLogCaller = "Error Log Collector";

// A post failed unless it has no error, or an error that counts as delivered.
bool failed(const engine::WebRequest& post) {
  return !post.error().empty() && post.error().find(kTolerated) == std::string::npos;
}

std::shared_ptr<engine::WebRequest> sendPost(const std::string& url, const engine::WebForm& form,
                                             double timeoutSeconds) {
  auto post = engine::WebRequest::post(url, form);
  post->setTimeout(timeoutSeconds).send();
  return post;
}

}  // namespace

engine::Ref<ErrorLogCollector> ErrorLogCollector::_instance;

class ErrorLogCollector::InFlight {
 public:
  explicit InFlight(ErrorLogCollector& collector) : collector_(&collector) { ++collector.inFlight; }
  ~InFlight() { release(); }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

  void release() {
    if (!counted_) return;
    counted_ = false;
    if (collector_) --collector_->inFlight;
  }

 private:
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

void ErrorLogCollector::logCallback(const std::string& message, const std::string& stackTrace,
                                    engine::LogType type) {
  if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
  collectError(engine::Application::identifier(), kLogCaller, message, stackTrace);
}

void ErrorLogCollector::collectError(std::string url, std::string objectCallerName,
                                     std::string errorType, std::string errorText) {
  if (!anyEndpoint()) return;  // said once, at start
  if (waiting.size() >= kMaxWaiting) {
    ++dropped;
    return;
  }
  waiting.push_back(
      {std::move(url), std::move(objectCallerName), std::move(errorType), std::move(errorText)});
  pump();
}

void ErrorLogCollector::pump() {
  // An inactive collector refuses routines; its reports wait until it is back.
  while (inFlight < kMaxInFlight && !waiting.empty() && isActiveAndEnabled()) {
    Report next = std::move(waiting.front());
    waiting.pop_front();
    startRoutine(reportRoutine(std::move(next)));
  }
  if (dropped > 0 && waiting.size() < kMaxWaiting) {
    engine::Log::info("Dropped " + std::to_string(std::exchange(dropped, 0)) + " error reports: " +
                      std::to_string(kMaxWaiting) + " were already waiting to be sent");
  }
}

engine::Routine ErrorLogCollector::reportRoutine(Report report) {
  InFlight slot(*this);
  engine::Log::info("Collecting Error Log...");
  const engine::WebForm form =
      reportForm(report.url, report.objectCallerName, report.errorType, report.errorText);
  const engine::Settings& settings = engine::Settings::global();
  auto post = sendPost(endpointUrl(settings.getString(kPrimarySetting)), form, postTimeoutSeconds);
  co_await engine::waitUntilDone(*post);
  if (failed(*post)) {
    engine::Log::info("Collecting Error Log Using Alternate URL...");
    post = sendPost(endpointUrl(settings.getString(kAlternateSetting)), form, postTimeoutSeconds);
    co_await engine::waitUntilDone(*post);
  }
  engine::Log::info(failed(*post) ? "Failed Collecting Error!" : "Error Collected!");
  slot.release();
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
  const size_t end = base.find_last_not_of('/');
  if (end == std::string::npos) return {};
  return base.substr(0, end + 1) + kPath;
}

bool ErrorLogCollector::anyEndpoint() {
  const engine::Settings& settings = engine::Settings::global();
  return settings.isConfigured(kPrimarySetting) || settings.isConfigured(kAlternateSetting);
}
