#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adsdk/AdNetwork.h"
#include "adsdk/MobileAds.h"
#include "adsdk/NetworkSettings.h"
#include "engine/core/Application.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/core/Program.h"
#include "support/core/SceneFixture.h"

namespace ads_test {

// Every line of the log, from any thread: the log's listeners hear only the
// main thread, and the network raises its events on its own.
class LogFile {
 public:
  LogFile() : path_(dir_.path() / "log.txt") { engine::Log::setFile(path_.string()); }
  ~LogFile() { engine::Log::setFile(""); }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // "LEVEL: message" lines, in the order they were written.
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  }
  int count(const std::string& text) const {
    const auto all = lines();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }
  // Where the first line holding TEXT is, or -1.
  int indexOf(const std::string& text) const {
    const auto all = lines();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }

 private:
  testing_support::TempDir dir_;
  std::filesystem::path path_;
};

// A fresh network, default settings and the host's application info around
// each test.
class AdsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    savedInfo_ = engine::Application::info();
    adsdk::NetworkSettings::declare();
    engine::Settings::global().reset();
    adsdk::AdNetwork::instance().reset();
  }
  void TearDown() override {
    player.reset();
    adsdk::AdNetwork::instance().reset();
    engine::Settings::global().reset();
    engine::Application::configure(savedInfo_);
  }

  // A screen with one full-screen button of the app under it, "Canvas/appBtn".
  static void appScreen(engine::Scene& scene) {
    engine::Node& root = scene.createRoot("Canvas");
    root.addComponent<engine::Canvas>();
    engine::Node& button = root.addChild("appBtn");
    button.rect().stretch();
    button.addComponent<engine::Image>();
    button.addComponent<engine::Button>();
  }

  void play(std::function<void(engine::Scene&)> build = appScreen,
            engine::PlayerOptions options = {}) {
    player = testing_support::driveScene(std::move(build), options);
  }

  static void setNumber(const char* key, double value) {
    engine::Settings::global().set(key, value);
  }
  static adsdk::AdNetwork::Stats& stats() { return adsdk::AdNetwork::instance().stats(); }
  engine::Node* find(const std::string& path) const { return player->find(path); }
  engine::Node* interstitialView() const { return find("AdOverlay/TestInterstitial"); }
  engine::Node* bannerView() const { return find("AdOverlay/TestBanner"); }
  void tapClose() {
    std::string error;
    ASSERT_TRUE(player->tap("AdOverlay/TestInterstitial/closeBtn", &error)) << error;
  }
  // Steps until PREDICATE holds, at most LIMIT frames; the frames stepped.
  int stepUntil(const std::function<bool()>& predicate, int limit = 100000) {
    int frames = 0;
    while (!predicate() && frames < limit) {
      player->step();
      ++frames;
    }
    return frames;
  }

  std::unique_ptr<engine::FrameDriver> player;

 private:
  engine::Application::Info savedInfo_;
};

}  // namespace ads_test
