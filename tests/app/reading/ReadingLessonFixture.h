#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/reading/Huruf.h"
#include "app/reading/RozivorAdevudo.h"
#include "app/reading/RozivorAdevudoPageManager.h"
#include "app/scenes/ReadingLessonScene.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/host/Player.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/host/SceneFixture.h"

namespace reading_test {

// The first character of each mark's reading in the test table; the rest is
// the letter's index, so a label names its letter and mark ("í12" is kasrah on
// letter 12). Non-ASCII on purpose: tasydid must double a whole character.
inline const char* const kMarkPrefix[] = {"á", "í", "ú", "ā", "ī", "ū", "s"};

// The lesson's own layout over a table of LETTERS letters without pictures;
// those of NOSUKUN are never read with sukun, as alif (0) and wau (26) of the
// shipped table.
inline ReadingLessonScene::Content testContent(int letters = 28,
                                               std::initializer_list<int> noSukun = {0, 26}) {
  ReadingLessonScene::Content content;
  content.glyphPixels = ReadingLessonScene::kGlyphPixels;
  for (int i = 0; i < letters; ++i) {
    const std::string n = std::to_string(i);
    HurufCollection r;
    r.latinFatah = kMarkPrefix[0] + n;
    r.latinKasrah = kMarkPrefix[1] + n;
    r.latinDommah = kMarkPrefix[2] + n;
    r.latinFatahTain = kMarkPrefix[3] + n;
    r.latinKasrahTain = kMarkPrefix[4] + n;
    r.latinDommahTain = kMarkPrefix[5] + n;
    r.latinSukun = kMarkPrefix[6] + n;
    r.tanpaSukun = std::find(noSukun.begin(), noSukun.end(), i) != noSukun.end();
    content.table.push_back(r);
  }
  return content;
}

// The letter index a test-table label names.
inline int letterOf(const std::string& label) {
  const size_t digits = label.find_first_of("0123456789");
  return digits == std::string::npos ? -1 : std::stoi(label.substr(digits));
}

class ReadingLessonFixture : public ::testing::Test {
 protected:
  using Mode = RozivorAdevudo::Mode;
  using T = Huruf::TandaBaca;

  // Loads the lesson over CONTENT; the first frame starts it.
  void load(ReadingLessonScene::Content content = testContent(), engine::PlayerOptions options = {},
            uint64_t seed = 5) {
    engine::Random::setSeed(seed);
    player = testing_support::playScene(
        [content](engine::Scene& scene) { ReadingLessonScene::buildWith(scene, content); },
        options);
  }

  engine::Node& node(const std::string& path) const {
    engine::Node* found = player->find(path);
    if (!found) throw std::runtime_error("no node " + path);
    return *found;
  }
  engine::Button& button(const std::string& name) const {
    return *node(name).getComponent<engine::Button>();
  }
  Huruf& view(const std::string& name) const {
    for (const char* row : {"satuHurufContainer", "duaHurufContainer", "tigaHurufContainer"})
      if (engine::Node* found = player->find("Canvas/Board/" + std::string(row) + "/" + name))
        return *found->getComponent<Huruf>();
    throw std::runtime_error("no view " + name);
  }
  // A row's container, found whether or not it is active.
  engine::Node& container(const std::string& name) const { return node("Canvas/Board/" + name); }
  RozivorAdevudo& lesson() const { return *node("ReadingLesson").getComponent<RozivorAdevudo>(); }
  RozivorAdevudoPageManager& pages() const {
    return *node("ReadingLesson").getComponent<RozivorAdevudoPageManager>();
  }

  void tap(const std::string& name) {
    std::string error;
    ASSERT_TRUE(player->tap(node(name).path(), &error)) << error;
  }
  // Frames stepped until the presenter is idle (at most LIMIT).
  int framesUntilIdle(int limit = 100000) {
    int frames = 0;
    while (pages().IsBusy() && frames < limit) {
      player->step();
      ++frames;
    }
    return frames;
  }
  void settle() { framesUntilIdle(); }
  int fps() const { return player->options().fps; }

  // On: the theme colour behind white text; off: the reverse.
  bool looksOn(const std::string& name) const {
    const engine::Button& b = button(name);
    const engine::Color theme = lesson().themeColor;
    return b.image()->color == theme &&
           b.getComponentInChildren<engine::Text>()->color == engine::Color::white();
  }
  bool looksOff(const std::string& name) const {
    const engine::Button& b = button(name);
    const engine::Color theme = lesson().themeColor;
    return b.image()->color == engine::Color::white() &&
           b.getComponentInChildren<engine::Text>()->color == theme;
  }

  std::unique_ptr<engine::Player> player;
};

}  // namespace reading_test
