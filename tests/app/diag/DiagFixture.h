#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/scenes/DiagnosticsServices.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/host/Player.h"
#include "engine/net/WebRequestSystem.h"
#include "support/host/SceneFixture.h"
#include "support/net/RecordingServer.h"
#include "support/net/RefusingPort.h"
#include "support/net/StallingServer.h"

namespace diag_testing {

// The log lines heard while it lives, each with the frame time it came at.
class TimedLog {
 public:
  struct Line {
    std::string message;
    std::string stackTrace;
    engine::LogType type;
    double time;
  };

  TimedLog() {
    id_ = engine::Log::addListener(
        [this](const std::string& message, const std::string& trace, engine::LogType type) {
          lines.push_back({message, trace, type, engine::Time::time()});
        });
  }
  ~TimedLog() { engine::Log::removeListener(id_); }
  TimedLog(const TimedLog&) = delete;
  TimedLog& operator=(const TimedLog&) = delete;

  int count(const std::string& message) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const Line& l) { return l.message == message; }));
  }
  std::vector<double> timesOf(const std::string& message) const {
    std::vector<double> times;
    for (const Line& l : lines)
      if (l.message == message) times.push_back(l.time);
    return times;
  }
  // The messages that are among WANTED, in the order they came.
  std::vector<std::string> only(const std::vector<std::string>& wanted) const {
    std::vector<std::string> found;
    for (const Line& l : lines)
      if (std::find(wanted.begin(), wanted.end(), l.message) != wanted.end())
        found.push_back(l.message);
    return found;
  }

  std::vector<Line> lines;

 private:
  int id_;
};

// An endpoint for a test to point the app at, in one of the states a real one can be in.
class Endpoint {
 public:
  enum class Kind {
    Answers,    // 200 "OK"
    Fails,      // 500 with a body
    Refuses,    // nothing listens
    Tolerated,  // refuses, under a host name that puts "java.io.EOFException" in curl's message
    Stalls,     // accepts and never answers
    Unset,      // not configured
  };
  static constexpr const char* kFailureBody = "the endpoint broke";
  // libcurl resolves every name under .localhost to the loopback address itself.
  static constexpr const char* kToleratedHost = "java.io.EOFException.localhost";

  explicit Endpoint(Kind kind) : kind_(kind) {
    if (kind == Kind::Answers || kind == Kind::Fails) {
      recorder_ = kind == Kind::Answers
                      ? std::make_unique<testing_support::RecordingServer>()
                      : std::make_unique<testing_support::RecordingServer>(500, kFailureBody);
      EXPECT_TRUE(recorder_->start());
    }
    if (kind == Kind::Refuses || kind == Kind::Tolerated)
      refusing_ = std::make_unique<testing_support::RefusingPort>();
    if (kind == Kind::Stalls) {
      stalling_ = std::make_unique<testing_support::StallingServer>();
      EXPECT_TRUE(stalling_->started());
    }
  }

  // The address with PATH; "" when unset.
  std::string url(const std::string& path = "") const {
    if (recorder_) return recorder_->url(path);
    if (stalling_) return stalling_->url(path);
    if (refusing_)
      return refusing_->url(path, "http", kind_ == Kind::Tolerated ? kToleratedHost : "127.0.0.1");
    return "";
  }
  // Requests that reached it; refusing endpoints count none.
  size_t hits() const {
    if (recorder_) return recorder_->count();
    if (stalling_) return stalling_->connections();
    return 0;
  }
  std::vector<testing_support::RecordingServer::Seen> seen() const {
    return recorder_ ? recorder_->seen() : std::vector<testing_support::RecordingServer::Seen>{};
  }

 private:
  Kind kind_;
  std::unique_ptr<testing_support::RecordingServer> recorder_;
  std::unique_ptr<testing_support::RefusingPort> refusing_;
  std::unique_ptr<testing_support::StallingServer> stalling_;
};

// A headless player on a scene with the diagnostics services and a caller
// object, with the app's identity fixed and the settings restored afterwards.
class DiagFixture : public testing::Test {
 protected:
  static constexpr const char* kIdentifier = "org.hijaiyah.test";
  static constexpr const char* kVersion = "2.3.4";
  static constexpr const char* kDeviceModel = "Test Device 9";

  void SetUp() override {
    saved_ = engine::Application::info();
    engine::Application::Info info;
    info.identifier = kIdentifier;
    info.version = kVersion;
    info.platform = engine::Platform::Linux;
    info.deviceModel = kDeviceModel;
    engine::Application::configure(info);
  }

  void TearDown() override {
    player.reset();
    engine::Settings::global().reset();
    engine::Application::configure(saved_);
  }

  // Report endpoints as base URLs; "" leaves one unset.
  static void setReportEndpoints(const std::string& primary, const std::string& alternate) {
    engine::Settings::global().set("errorReport.primary", primary);
    engine::Settings::global().set("errorReport.alternate", alternate);
  }

  // Plays the services scene, plus whatever EXTRA adds, and runs its first
  // frame, so every start has run.
  void play(std::function<void(engine::Scene&)> extra = {}, engine::PlayerOptions options = {}) {
    player = testing_support::playScene(
        [this, extra](engine::Scene& scene) {
          DiagnosticsServices::build(scene);
          caller = &scene.createRoot("Caller");
          if (extra) extra(scene);
        },
        options);
    player->step();
  }

  // Frame by frame on the fixed clock, with a pause of PAUSE for the servers'
  // threads after each frame.
  bool stepUntil(const std::function<bool()>& condition, int maxFrames = 20000,
                 std::chrono::microseconds pause = std::chrono::microseconds(500)) {
    for (int frame = 0; frame < maxFrames && !condition(); ++frame) {
      player->step();
      std::this_thread::sleep_for(pause);
    }
    return condition();
  }
  void stepFor(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      player->step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
  size_t transfersInFlight() const {
    return engine::WebRequestSystem::current()->transport()->activeCount();
  }

  TimedLog log;
  std::unique_ptr<engine::Player> player;
  engine::Ref<engine::Node> caller;

 private:
  engine::Application::Info saved_;
};

}  // namespace diag_testing
