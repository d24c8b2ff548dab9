#include "app/diag/WWWHandler.h"

#include <cmath>
#include <utility>

#include "app/diag/AppService.h"
#include "app/diag/ErrorLogCollector.h"
#include "app/diag/ReportFields.h"
#include "app/diag/RequestOutcome.h"
#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {

using engine::Log;
using Priority = engine::WebRequest::Priority;

// The attempt's error, counting an answer cut at the handler's limit as one:
// the caller would get only part of it.
std::string errorOf(const engine::WebRequest& request) {
  if (!request.error().empty() || !request.responseCut()) return request.error();
  return "Response over " + std::to_string(WWWHandler::kMaxResponseBytes) + " bytes";
}

bool failed(const engine::WebRequest& request) { return RequestOutcome::failed(errorOf(request)); }

// An answer as a log line: a server's whole page would bury the log (and each
// line is a report of its own), so a long one is cut.
std::string logged(const std::string& text) {
  return ReportFields::fit(text, WWWHandler::kMostLoggedBytes);
}

bool isActive(const engine::Ref<engine::Node>& node) { return node && node->activeInHierarchy(); }

std::vector<uint8_t> bytesOf(const engine::WebRequest& request) {
  const auto data = request.data();
  return {data.begin(), data.end()};
}

}  // namespace

engine::Ref<WWWHandler> WWWHandler::_instance;

class WWWHandler::IndicatorHider {
 public:
  explicit IndicatorHider(engine::Ref<engine::Node> canvas) : canvas_(std::move(canvas)) {}
  ~IndicatorHider() {
    if (canvas_ && canvas_->activeSelf()) canvas_->setActive(false);
  }
  IndicatorHider(const IndicatorHider&) = delete;
  IndicatorHider& operator=(const IndicatorHider&) = delete;

 private:
  engine::Ref<engine::Node> canvas_;
};

WWWHandler& WWWHandler::Instance() { return AppService::instance(_instance, "Init"); }

void WWWHandler::awake() {
  canvas = node().find("Canvas");
  if (engine::Node* found = node().find("Canvas/LoadingCircle/Circle")) circle = &found->rect();
  AppService::claim(_instance, *this);
}

engine::RoutineHandle WWWHandler::UploadHandle(std::string url, std::string altUrl,
                                               std::optional<engine::WebForm> form,
                                               UploadCallback callback, engine::Node& callerObject,
                                               bool showLoading) {
  return startJob({Kind::Upload, std::move(url), std::move(altUrl), std::move(form),
                   std::move(callback), nullptr, &callerObject, callerObject.name(), showLoading});
}

engine::RoutineHandle WWWHandler::DownloadHandle(std::string url, std::string altUrl,
                                                 std::optional<engine::WebForm> form,
                                                 DownloadCallback callback,
                                                 engine::Node& callerObject, bool showLoading) {
  return startJob({Kind::Download, std::move(url), std::move(altUrl), std::move(form), nullptr,
                   std::move(callback), &callerObject, callerObject.name(), showLoading});
}

engine::RoutineHandle WWWHandler::startJob(Job job) {
  return startRoutine(requestRoutine(std::move(job)));
}

std::shared_ptr<engine::WebRequest> WWWHandler::sendAttempt(const std::string& address,
                                                            const Job& job,
                                                            Priority priority) const {
  auto request =
      job.form ? engine::WebRequest::post(address, *job.form) : engine::WebRequest::get(address);
  request->setPriority(priority).setMaxResponseBytes(kMaxResponseBytes).send();
  return request;
}

// The watch loop, once for the first address and, if that fails, once for the
// alternate. Replacing `request` drops the attempt it held, which aborts and
// frees that transfer.
engine::Routine WWWHandler::requestRoutine(Job job) {
  const IndicatorHider hideAtEnd(canvas);
  std::string address = job.url;
  std::shared_ptr<engine::WebRequest> request = sendAttempt(address, job, Priority::High);
  for (const bool alternatePhase : {false, true}) {
    float currentProgress = 0;
    double waitTime = 0;
    int totalConseqRTO = 0;
    int attempts = 1;
    double phaseTime = 0;
    while (!request->isDone() && isActive(job.caller)) {
      if (job.showLoading) showIndicator();
      spinIndicator();
      // The answer's progress: a small form is sent at once, and counting that
      // would make every fresh attempt look like progress, so a server that
      // never answers would be tried for ever.
      if (request->downloadProgress() != currentProgress) {
        currentProgress = request->downloadProgress();
        waitTime = 0;
        totalConseqRTO = 0;
      } else if ((waitTime += engine::Time::deltaTime()) >= kStallSeconds) {
        Log::info("Request Time Out!");
        waitTime = 0;
        // Progress starts the time-out count again, so an answer that always
        // stalls part way would be tried for ever without the other bounds.
        if (++totalConseqRTO > kTimeOutsBeforeGivingUp || attempts >= kMostAttempts) {
          giveUp(job);
          co_return;
        }
        request = sendAttempt(address, job, Priority::Normal);
        ++attempts;
      }
      if ((phaseTime += engine::Time::deltaTime()) >= kMostSeconds) {
        giveUp(job);
        co_return;
      }
      co_await engine::waitFrame();
    }
    // Before the caller check: a failure in the frame the caller went away
    // still switches, and the next check then ends the alternate attempt.
    if (alternatePhase || !failed(*request)) break;
    if (job.kind == Kind::Upload) {
      Log::error(errorOf(*request));
      Log::error(logged(request->text()));
    }
    Log::info("Using alternate URL.");
    address = job.altUrl;
    request = sendAttempt(address, job, Priority::High);
  }
  finish(job, *request);
}

void WWWHandler::giveUp(const Job& job) {
  Log::error(kUnstable);
  callBack(job, kUnstable, {}, false);
}

void WWWHandler::finish(const Job& job, const engine::WebRequest& request) {
  if (job.kind == Kind::Upload) finishUpload(job, request);
  else finishDownload(job, request);
}

void WWWHandler::finishUpload(const Job& job, const engine::WebRequest& request) {
  const std::string where =
      "Scene : " + engine::SceneManager::activeSceneName() + ", Object : " + job.callerObjectName;
  if (!job.caller) return Log::info(where + ", WWW abort, Caller Object is not exists!");
  if (!job.caller->activeInHierarchy())
    return Log::info(where + ", WWW abort, Caller Object is not active!");
  if (!failed(request)) return callBack(job, request.text(), {}, true);

  const std::string error = errorOf(request);
  Log::error(where + ", Error : " + error);
  Log::error(logged(request.text()));
  const std::string callerName = job.caller->name();  // the callback may destroy the caller
  callBack(job, request.text(), {}, false);
  ErrorLogCollector::instance().collectError(job.url, callerName, error, request.text());
}

void WWWHandler::finishDownload(const Job& job, const engine::WebRequest& request) {
  if (!isActive(job.caller)) return Log::info("WWW abort, Caller Object is not active!");
  if (!failed(request)) return callBack(job, "", bytesOf(request), true);

  const std::string error = errorOf(request);
  Log::error(error);
  Log::error(logged(request.text()));
  const std::string callerName = job.caller->name();
  callBack(job, request.text(), {}, false);
  ErrorLogCollector::instance().collectError(job.url, callerName, error, request.text());
}

void WWWHandler::callBack(const Job& job, const std::string& text, const std::vector<uint8_t>& data,
                          bool success) {
  engine::safeCall(this, "callback", [&] {
    if (job.kind == Kind::Upload && job.onUpload) job.onUpload(text, success);
    if (job.kind == Kind::Download && job.onDownload) job.onDownload(text, data, success);
  });
}

void WWWHandler::showIndicator() {
  if (canvas && !canvas->activeSelf()) canvas->setActive(true);
}

void WWWHandler::spinIndicator() {
  if (!circle) return;
  float& angle = circle->localEulerAngles.z;
  angle = std::fmod(angle + kSpinDegrees, 360.0f);
}
