#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PracticeScene.h"
#include "app/writing/GuidanceLine.h"
#include "app/writing/RawImageDrawer.h"
#include "engine/core/Assets.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "support/core/LogCapture.h"

using namespace engine;
using namespace tracing_test;
using testing_support::LogCapture;

namespace {

std::vector<std::string> readingsOf(int letter) {
  const HurufCollection& r = PracticeScene::table().letters[letter].readings;
  return {r.latinFatah,     r.latinKasrah,     r.latinDommah,
          r.latinFatahTain, r.latinKasrahTain, r.latinDommahTain};
}

// Every letter with strokes, picked in the grid and traced through its six
// forms by dragging along the generated receptors, back to the picker.
TEST(TracingPracticeSceneTest, EveryShippedLetterTracesThroughItsSixForms) {
  const TracingStrokes shipped = TracingStrokes::load(TracingStrokes::defaultDirectory());
  ASSERT_EQ(shipped.letters.size(), PracticeScene::table().letters.size())
      << "every letter of the table has its strokes";
  PracticeScene scene;
  for (const auto& [huruf, strokes] : shipped.letters) {
    const int index = PracticeScene::indexOf(huruf);
    const std::string name = PracticeScene::table().letters[index].name;
    scene.tap("huruf" + std::to_string(index));
    ASSERT_TRUE(scene.paintingShown()) << name;
    const std::vector<std::string> readings = readingsOf(index);
    for (int form = 0; form < 6; ++form) {
      ASSERT_EQ(scene.latinText->text, readings[form]) << name << " form " << form;
      ASSERT_TRUE(scene.traceForm()) << name << " form " << form;
    }
    EXPECT_TRUE(scene.pickerShown()) << name;
    EXPECT_EQ(scene.live(), nullptr) << name;
  }
}

// Where a form's start markers and their guides lie.
std::vector<Vec2> startMarkersOf(const LetterTracing& tracing) {
  std::vector<Vec2> places;
  for (const auto& line : tracing.guidanceLines) {
    places.push_back(line->pointerStart->rect().anchoredPosition);
    places.push_back(line->pointerStart->find("guide")->rect().anchoredPosition);
  }
  return places;
}

// Each form after a letter's first is made ready while the one before is
// traced, its start markers placed then: where they would be placed once it
// is shown.
TEST(TracingPracticeSceneTest, StartMarkersPlacedAheadLieWhereTheyArePlacedOnScreen) {
  PracticeScene scene;
  for (int letter = 0; letter < static_cast<int>(PracticeScene::table().letters.size()); ++letter) {
    scene.tap("huruf" + std::to_string(letter));
    for (int form = 0; form < 6; ++form) {
      scene.player->stepSeconds(0.6);
      LetterTracing* live = scene.live();
      ASSERT_NE(live, nullptr);
      const std::vector<Vec2> shown = startMarkersOf(*live);
      live->PlaceStartMarkers();
      EXPECT_EQ(startMarkersOf(*live), shown)
          << PracticeScene::table().letters[letter].name << " form " << form;
      scene.latihan->OnComplete();
    }
    scene.player->step();
    ASSERT_TRUE(scene.pickerShown());
  }
}

// The screen points of a stroke's way.
std::vector<Vec2> wayOf(const GuidanceLine& line) {
  std::vector<Vec2> way;
  for (const Vec2& p : line.path)
    way.push_back(line.rect().worldMatrix().transformPoint({p.x, p.y, 0}).xy());
  return way;
}

// Every letter with dots, its dots touched one by one, each a press and a
// release within one frame; and every stroke of alif's forms swiped in moves
// 300 pixels apart.
TEST(TracingPracticeSceneTest, DotsTakeQuickTapsAndStrokesTakeFastSwipes) {
  PracticeScene scene;
  int dotted = 0;
  for (size_t letter = 0; letter < PracticeScene::table().letters.size(); ++letter) {
    scene.latihan->SetCurrentIndex(static_cast<int>(letter));
    scene.player->stepSeconds(0.6);
    LetterTracing& tracing = *scene.live();
    bool dots = false;
    LogCapture log;
    for (const auto& line : tracing.guidanceLines) {
      const std::vector<Vec2> way = wayOf(*line);
      if (way.size() > 1) {
        traceStroke(*scene.player, *line);
        continue;
      }
      dots = true;
      scene.player->queueInput({InputEvent::Kind::Press, way.front()});
      scene.player->queueInput({InputEvent::Kind::Release, way.front()});
      scene.player->step();
      EXPECT_FALSE(line->IsActive()) << PracticeScene::table().letters[letter].name;
    }
    EXPECT_TRUE(log.contains("All Complete!")) << PracticeScene::table().letters[letter].name;
    dotted += dots ? 1 : 0;
  }
  EXPECT_EQ(dotted, 15);  // ب ت ث ج خ ذ ز ش ض ظ غ ف ق ن ي

  scene.latihan->SetCurrentIndex(PracticeScene::indexOf(U'ا'));
  scene.player->stepSeconds(0.6);
  LogCapture log;
  for (const auto& line : scene.live()->guidanceLines) {
    const std::vector<Vec2> way = wayOf(*line);
    float walked = 0;
    scene.player->press(way.front());
    for (size_t i = 1; i < way.size(); ++i) {
      walked += (way[i] - way[i - 1]).length();
      if (walked < 300 && i + 1 < way.size()) continue;
      scene.player->move(way[i]);
      walked = 0;
    }
    scene.player->release();
    EXPECT_FALSE(line->IsActive());
  }
  EXPECT_TRUE(log.contains("All Complete!"));
}

TEST(TracingPracticeSceneTest, ABadStrokeFileLeavesItsLetterOutAndTheRestWorking) {
  StrokeFolder strokes(StrokeFolder::Changes{
      {"ba.json", R"({"huruf": "ب", "strokes": [{"name": "badan", "points": [[0.5, 1.5]]}]})"}});
  LogCapture log;
  PracticeScene scene(strokes.path());
  ASSERT_EQ(log.count(LogType::Error), 1);
  EXPECT_TRUE(log.contains("ba.json cannot be used: strokes[0] (badan) point 0"));
  const int ba = PracticeScene::indexOf(U'ب');
  EXPECT_FALSE(scene.picker->cells()[ba]->getComponent<Button>()->interactable);
  scene.tap("huruf" + std::to_string(ba));
  EXPECT_TRUE(scene.pickerShown());

  scene.tap("huruf0");
  EXPECT_TRUE(scene.paintingShown());
  EXPECT_TRUE(scene.traceForm());
  EXPECT_EQ(scene.latinText->text, readingsOf(0)[1]);
}

TEST(TracingPracticeSceneTest, WithoutUsableStrokesTheGridStillShowsEveryLetter) {
  StrokeFolder strokes(StrokeFolder::Changes{{"index.json", ""}});
  LogCapture log;
  PracticeScene scene(strokes.path());
  EXPECT_TRUE(log.contains("index.json cannot be used"));
  EXPECT_EQ(scene.picker->cells().size(), PracticeScene::table().letters.size());
  scene.tap("huruf0");
  EXPECT_TRUE(scene.pickerShown());
}

TEST(TracingPracticeSceneTest, UlangiRestartsTheFormAndKembaliGoesBackToThePicker) {
  PracticeScene scene;
  scene.tap("huruf1");  // ba
  scene.player->stepSeconds(0.6);
  traceStroke(*scene.player, *scene.live()->guidanceLines[0]);
  scene.player->stepSeconds(0.1);
  ASSERT_TRUE(scene.live()->guidanceLines[1]->IsActive());
  scene.tap("ulangiBtn");
  EXPECT_TRUE(scene.live()->guidanceLines[0]->IsActive());
  EXPECT_FALSE(scene.live()->guidanceLines[1]->IsActive());
  EXPECT_EQ(scene.latinText->text, readingsOf(1)[0]);
  scene.tap("kembaliBtn");
  EXPECT_TRUE(scene.pickerShown());
  // A new pick replaces the exercise left behind.
  scene.tap("huruf0");
  scene.player->step();
  EXPECT_EQ(scene.find("paintingCanvas/drawContainer")->childCount(), 1u);
  EXPECT_EQ(scene.live()->node().name(), "alif_fatah");
}

// Exercises go while their routines, tweens and timers are still pending.
TEST(TracingPracticeSceneTest, AnExerciseCanGoAtAnyMoment) {
  PracticeScene scene;
  LogCapture log;
  // A stroke just finished: its snapshot, its markers' tweens and the next
  // stroke's pop-in are due when another letter replaces it.
  scene.tap("huruf1");
  scene.player->stepSeconds(0.6);
  traceStroke(*scene.player, *scene.live()->guidanceLines[0], false);
  scene.latihan->SetCurrentIndex(0);
  scene.player->release();
  scene.player->stepSeconds(1);
  EXPECT_EQ(scene.live()->node().name(), "alif_fatah");

  // Stars popping and the hand-over due, then back to the picker and away.
  traceAll(*scene.player, *scene.live());
  scene.player->stepSeconds(0.7);
  scene.tap("kembaliBtn");
  scene.player->stepSeconds(3);
  EXPECT_TRUE(scene.pickerShown());
  scene.tap("huruf7");  // dal
  EXPECT_EQ(scene.live()->node().name(), "dal_fatah");

  // A reset while the hand-over is due: it still comes.
  scene.player->stepSeconds(0.6);
  traceAll(*scene.player, *scene.live());
  ASSERT_FALSE(scene.live()->letterShape->activeSelf());
  scene.latihan->Reset();
  EXPECT_TRUE(scene.live()->letterShape->activeSelf()) << "the white canvas shows the letter";
  scene.player->stepSeconds(2.6);
  EXPECT_EQ(scene.live()->node().name(), "dal_kasrah");

  // The whole scene goes in the middle of a stroke.
  traceStroke(*scene.player, *scene.live()->guidanceLines[0], false, 2);
  SceneManager::registerScene("AfterTracing", [](Scene& s) { s.createRoot("Empty"); });
  scene.player->loadScene("AfterTracing");
  scene.player->stepSeconds(1);
  EXPECT_EQ(log.count(LogType::Error) + log.count(LogType::Exception), 0);
}

// The script traces ba's first form through to the stars and the next form.
TEST(TracingPracticeSceneTest, TracingScriptPlaysThroughAndWritesItsPictures) {
  testing_support::TempDir shots;
  const std::string script = Assets::path("content/scripts/tracing.txt");
  const auto result = testing_support::runProgram(
      "hijaiyah", "--headless --scene TracingPractice --script '" + script +
                      "' --screenshot-dir '" + shots.path().string() + "'");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.output.find("error:"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("exception:"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("All Complete!"), std::string::npos) << result.output;
  for (const char* shot :
       {"tracing-03-stroke1.png", "tracing-07-three-stars.png", "tracing-08-bi.png"})
    EXPECT_TRUE(std::filesystem::exists(shots.path() / shot)) << shot;
}

}  // namespace
