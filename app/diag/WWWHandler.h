#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/net/WebForm.h"
#include "engine/net/WebRequest.h"

// The app-wide web request service. Each upload or download runs as one
// routine of the handler, advanced once per frame, and adds to the engine's
// plain request:
//   - a stall watchdog: an attempt whose progress has not moved for 20 s of
//     frame time is replaced by a fresh one; the fifth stall in a row gives up,
//     and so does an address tried kMostAttempts times or for kMostSeconds;
//   - an answer read up to kMaxResponseBytes: past that the transfer stops and
//     the attempt fails, since the caller would get only part of it;
//   - one switch to the alternate address when the first address fails;
//   - the caller check: results reach the callback only while the caller
//     object exists and is active, and the request ends once it is gone;
//   - a shared loading indicator, the child "Canvas", with the spinning
//     "Canvas/LoadingCircle/Circle", shown while a request with showLoading runs.
// Failures are logged as errors (an answer's text cut to kMostLoggedBytes),
// reported to the callback and to the error log collector. A replaced or abandoned attempt is
// aborted and freed at once.
//
// One handler lives for the whole run: the first one records itself and is kept
// across scene loads, later ones destroy their own object.
class WWWHandler : public engine::ComponentOf<WWWHandler> {
 public:
  // (response text, success)
  using UploadCallback = std::function<void(const std::string& text, bool success)>;
  // (response text, response bytes, success)
  using DownloadCallback =
      std::function<void(const std::string& text, const std::vector<uint8_t>& data, bool success)>;

  static constexpr double kStallSeconds = 20;
  static constexpr int kTimeOutsBeforeGivingUp = 4;  // the one after these gives up
  static constexpr int kMostAttempts = 8;            // to one address
  static constexpr double kMostSeconds = 180;        // of frame time at one address
  static constexpr uint64_t kMaxResponseBytes = 8 * 1024 * 1024;
  static constexpr size_t kMostLoggedBytes = 4096;  // of an answer, in an error line
  static constexpr float kSpinDegrees = -10;        // per running request, per frame
  static constexpr const char* kUnstable = "Unstable Network Connection";

  // The recorded handler; otherwise the first one in the loaded scenes, or a
  // new object "Init" carrying one (without an indicator). Needs a running player.
  static WWWHandler& Instance();

  // A POST of FORM when there is one, else a GET, to URL, then to ALT_URL if
  // that fails. The callback belongs to CALLER_OBJECT: it runs only while that
  // object exists and is active. Returns the routine's handle (empty when the
  // handler cannot run routines), which stopRoutine() takes.
  engine::RoutineHandle UploadHandle(std::string url, std::string altUrl,
                                     std::optional<engine::WebForm> form, UploadCallback callback,
                                     engine::Node& callerObject, bool showLoading = true);
  engine::RoutineHandle DownloadHandle(std::string url, std::string altUrl,
                                       std::optional<engine::WebForm> form,
                                       DownloadCallback callback, engine::Node& callerObject,
                                       bool showLoading = true);

  void awake() override;

 private:
  enum class Kind { Upload, Download };
  struct Job {
    Kind kind;
    std::string url;
    std::string altUrl;
    std::optional<engine::WebForm> form;
    UploadCallback onUpload;
    DownloadCallback onDownload;
    engine::Ref<engine::Node> caller;
    std::string callerObjectName;
    bool showLoading;
  };
  // Hides the indicator when its request's routine ends, however it ends.
  class IndicatorHider;

  engine::RoutineHandle startJob(Job job);
  engine::Routine requestRoutine(Job job);
  std::shared_ptr<engine::WebRequest> sendAttempt(const std::string& address, const Job& job,
                                                  engine::WebRequest::Priority priority) const;
  void finish(const Job& job, const engine::WebRequest& request);
  void finishUpload(const Job& job, const engine::WebRequest& request);
  void finishDownload(const Job& job, const engine::WebRequest& request);
  void giveUp(const Job& job);
  void callBack(const Job& job, const std::string& text, const std::vector<uint8_t>& data,
                bool success);
  void showIndicator();
  void spinIndicator();

  static engine::Ref<WWWHandler> _instance;

  engine::Ref<engine::Node> canvas;
  engine::Ref<engine::RectTransform> circle;
};
