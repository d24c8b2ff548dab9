#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "TracingSupport.h"
#include "app/reading/LetterTable.h"
#include "app/scenes/TracingPracticeScene.h"
#include "app/writing/LatihanMenulis2.h"
#include "app/writing/LetterTracing.h"
#include "app/writing/PilihanHuruf.h"
#include "app/writing/TracingStrokes.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/host/Player.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/ui/Text.h"
#include "support/core/Program.h"
#include "support/host/SceneFixture.h"

namespace tracing_test {

// A copy of the shipped strokes in a temporary folder, with some files
// replaced (an empty text removes the file).
class StrokeFolder {
 public:
  using Changes = std::map<std::string, std::string>;  // file name to its text

  explicit StrokeFolder(const Changes& changes = {}) {
    for (const auto& entry :
         std::filesystem::directory_iterator(TracingStrokes::defaultDirectory()))
      std::filesystem::copy_file(entry.path(), dir_.path() / entry.path().filename());
    for (const auto& [file, text] : changes) {
      std::filesystem::remove(dir_.path() / file);
      if (!text.empty()) dir_.file(file, text);
    }
  }
  std::string path() const { return dir_.path().string(); }

 private:
  testing_support::TempDir dir_;
};

// The TracingPractice scene, headless; optionally drawn offscreen. Its forms
// wait for the finger at once, without showing their strokes first.
class PracticeScene {
 public:
  explicit PracticeScene(const std::string& strokes = TracingStrokes::defaultDirectory(),
                         bool drawn = false) {
    engine::Settings::global().set("tracing.demo", false);
    player = testing_support::playScene(
        [strokes](engine::Scene& scene) { TracingPracticeScene::buildFrom(scene, strokes); });
    if (drawn) {
      auto offscreen = std::make_unique<engine::OffscreenRenderer>(1080, 1920);
      renderer = offscreen.get();
      player->setRenderer(std::move(offscreen));
    }
    player->step();
    latihan = engine::findObjectOfType<LatihanMenulis2>();
    picker = engine::findObjectOfType<PilihanHuruf>();
    latinText = find("paintingCanvas/latinText")->getComponent<engine::Text>();
  }

  engine::Node* find(const std::string& path) const { return player->find("Canvas/" + path); }
  bool pickerShown() const { return find("pilihanHurufCanvas")->activeSelf(); }
  bool paintingShown() const { return find("paintingCanvas")->activeSelf(); }
  // The exercise being traced, if any.
  LetterTracing* live() const {
    LetterTracing* found = nullptr;
    for (const auto& child : find("paintingCanvas/drawContainer")->children())
      if (child->alive()) found = child->getComponent<LetterTracing>();
    return found;
  }
  void tap(const std::string& path) { ASSERT_TRUE(player->tap(path)) << path; }

  // Traces every stroke of the live exercise and waits for the hand-over;
  // false if it does not come.
  bool traceForm() {
    player->stepSeconds(0.6);
    LetterTracing* tracing = live();
    if (!tracing) return false;
    const std::string before = latinText->text;
    traceAll(*player, *tracing);
    for (int frame = 0; frame < 4 * 60; ++frame) {
      if (pickerShown() || latinText->text != before) return true;
      player->step();
    }
    return false;
  }

  static const LetterTable& table() {
    static const LetterTable loaded = LetterTable::load(LetterTable::defaultPath());
    return loaded;
  }
  static int indexOf(char32_t huruf) {
    for (size_t i = 0; i < table().letters.size(); ++i)
      if (table().letters[i].huruf == huruf) return static_cast<int>(i);
    return -1;
  }

  std::unique_ptr<engine::Player> player;
  engine::OffscreenRenderer* renderer = nullptr;
  LatihanMenulis2* latihan = nullptr;
  PilihanHuruf* picker = nullptr;
  engine::Text* latinText = nullptr;
};

}  // namespace tracing_test
