/*
 * Tests the reading lesson as its scene builds it, from the asset folder to the finished nodes.
 * One group points the assets at a temporary folder with a missing or bad letter table and expects
 * a message on screen, an error in the log and no lesson component. The others use the shipped
 * table: they check node names against the component fields, run the whole program on a script,
 * and count how many glyphs are drawn. The asset folder and the glyph counter are shared by the
 * whole process, so the first is put back after each test and the second is compared with its
 * earlier value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/reading/Huruf.h"
#include "app/reading/LetterTable.h"
#include "app/reading/RozivorAdevudo.h"
#include "app/scenes/ReadingLessonScene.h"
#include "engine/core/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/GlyphSprites.h"
#include "engine/ui/Text.h"
#include "support/core/LogCapture.h"
#include "support/core/Program.h"
#include "support/host/SceneFixture.h"

namespace {

// The lesson built over an asset folder of the test's own.
class BrokenTableTest : public ::testing::Test {
 protected:
  // The asset directory is global. Without saving it here and restoring it in TearDown, later
  // tests would read from this test's folder.
  void SetUp() override { shipped_ = engine::Assets::directory(); }
  void TearDown() override { engine::Assets::setDirectory(shipped_); }

  // A null CONTENT leaves the folder without a table. The file and the directory must be in place
  // before playScene, because building the scene reads the table.
  void loadWithTable(const char* content) {
    if (content) {
      std::filesystem::create_directories(assets.path() / "content");
      assets.file("content/letters.json", content);
    }
    engine::Assets::setDirectory(assets.path().string());
    player = testing_support::playScene(ReadingLessonScene::build);
    // A second of frames lets anything that goes wrong after the build reach the log too.
    player->stepSeconds(1);
  }
  std::string message() const {
    const engine::Node* title = player->find("Canvas/Title");
    // Without a title node this gives "", so the comparison in the test fails instead of
    // dereferencing null.
    return title ? title->getComponent<engine::Text>()->text : "";
  }

  // Members are destroyed in reverse order, so the player goes first, while the log capture and
  // the folder still exist.
  testing_support::TempDir assets;
  testing_support::LogCapture log;
  std::unique_ptr<engine::Player> player;

 private:
  std::string shipped_;
};

TEST_F(BrokenTableTest, MissingTableLeavesAMessageAndAnErrorLine) {
  loadWithTable(nullptr);
  EXPECT_TRUE(log.contains("The reading lesson cannot start: the letter table"));
  EXPECT_TRUE(log.contains("letters.json cannot be opened"));
  EXPECT_EQ(message(), "Huruf belum bisa dimuat.");
  EXPECT_EQ(engine::findObjectOfType<RozivorAdevudo>(), nullptr);
  // The failure must be handled and logged as an error, not escape as an exception.
  EXPECT_EQ(log.count(engine::LogType::Exception), 0);
}

TEST_F(BrokenTableTest, MalformedTableLeavesAMessageAndAnErrorLine) {
  // The entry lacks its name and all its readings, and marks is empty, yet only the first fault
  // found is reported, in a single error line.
  loadWithTable(R"({"letters": [{"huruf": "ب"}], "marks": {}})");
  EXPECT_TRUE(log.contains("letters[0].name is missing"));
  EXPECT_EQ(log.count(engine::LogType::Error), 1);
  EXPECT_EQ(message(), "Huruf belum bisa dimuat.");
  EXPECT_EQ(log.count(engine::LogType::Exception), 0);
}

// A reading out of all measure once made the lesson spin for minutes.
TEST_F(BrokenTableTest, AReadingOutOfAllMeasureIsRefusedAtLoad) {
  // Starting from the shipped table leaves one oversized reading as the only fault.
  const auto shipped = engine::Assets::read("content/letters.json");
  std::string table(shipped.begin(), shipped.end());
  const std::string key = "\"latinKasrah\": \"";
  // The inner find skips to the first "ba", so the key found next belongs to letters[1]. Adding
  // key.size() moves past the opening quote to the first byte of the value.
  const size_t value = table.find(key, table.find("\"ba\"")) + key.size();
  // Replaces everything up to the closing quote. An "i" is one byte, so the length is exactly the
  // 300000 that the message gives.
  table.replace(value, table.find('"', value) - value, std::string(300000, 'i'));
  loadWithTable(table.c_str());
  EXPECT_TRUE(log.contains((assets.path() / "content/letters.json").string() +
                           " is not usable: letters[1].latinKasrah is 300000 bytes long, more "
                           "than the limit of 4096"));
  EXPECT_EQ(message(), "Huruf belum bisa dimuat.");
  EXPECT_EQ(engine::findObjectOfType<RozivorAdevudo>(), nullptr);
}

TEST(ReadingLessonSceneTest, NodesAreNamedAfterTheFieldsThatReferToThem) {
  auto player = testing_support::playScene(ReadingLessonScene::build);
  const RozivorAdevudo* lesson = engine::findObjectOfType<RozivorAdevudo>();
  ASSERT_NE(lesson, nullptr);
  // One record for each letter in the file. ASSERT is used because a lesson with no records would
  // pass the loop below without checking anything.
  ASSERT_EQ(lesson->hurufCollections.size(),
            LetterTable::load(LetterTable::defaultPath()).letters.size());
  for (const HurufCollection& record : lesson->hurufCollections) EXPECT_TRUE(record.hurufSprite);

  for (const char* name : {"nextBtn", "fatahBtn", "kasrahBtn", "dommahBtn", "tanwinBtn", "sukunBtn",
                           "tasydidBtn", "satuHurufBtn", "duaHurufBtn", "tigaHurufBtn"})
    EXPECT_NE(player->find(std::string("Canvas/") + name), nullptr) << name;
  const std::vector<std::string> views = {
      "satuHurufContainer/satuHuruf",  "duaHurufContainer/duaHuruf0",
      "duaHurufContainer/duaHuruf1",   "tigaHurufContainer/tigaHuruf0",
      "tigaHurufContainer/tigaHuruf1", "tigaHurufContainer/tigaHuruf2"};
  for (const std::string& view : views) {
    const engine::Node* node = player->find("Canvas/Board/" + view);
    ASSERT_NE(node, nullptr) << view;
    const Huruf* huruf = node->getComponent<Huruf>();
    ASSERT_NE(huruf, nullptr) << view;
    // &* turns each field into a plain node pointer. The picture and the text are components, so
    // their node() is taken instead. The order must match names below, as the two arrays are
    // compared index by index.
    const engine::Node* parts[] = {&huruf->hurufImage->node(),
                                   &huruf->latinText->node(),
                                   &*huruf->fatah,
                                   &*huruf->kasrah,
                                   &*huruf->dommah,
                                   &*huruf->fatahtain,
                                   &*huruf->kasrahtain,
                                   &*huruf->dommahtain,
                                   &*huruf->sukun,
                                   &*huruf->tasydid};
    const char* names[] = {"hurufImage", "latinText",  "fatah",      "kasrah", "dommah",
                           "fatahtain",  "kasrahtain", "dommahtain", "sukun",  "tasydid"};
    for (size_t i = 0; i < std::size(parts); ++i) {
      EXPECT_EQ(parts[i]->name(), names[i]) << view;
      // The name alone would also match a part of another view, as all six use the same names; the
      // parent shows that the field points into its own view.
      EXPECT_EQ(parts[i]->parent(), node) << view;
    }
  }
}

TEST(ReadingLessonSceneTest, LessonScriptPlaysThroughAndWritesItsPictures) {
  testing_support::TempDir shots;
  const std::string script = engine::Assets::path("content/scripts/reading.txt");
  // Runs the real program as a separate process. The fixed seed makes the random letters the same
  // on each run, and the quotes keep a path with spaces in one piece.
  const auto result = testing_support::runProgram(
      "hijaiyah", "--headless --scene ReadingLesson --seed 7 --script '" + script +
                      "' --screenshot-dir '" + shots.path().string() + "'");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // The output is searched as well, so an error that is logged without changing the exit code
  // still fails the test.
  EXPECT_EQ(result.output.find("error:"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("exception:"), std::string::npos) << result.output;
  for (const char* shot :
       {"reading-01-start.png", "reading-07-two-latin.png", "reading-14-back-to-one.png"})
    EXPECT_TRUE(std::filesystem::exists(shots.path() / shot)) << shot;
}

TEST(ReadingLessonSceneTest, GlyphsAreDrawnWhenShownAndGoWithTheScene) {
  engine::GlyphSprites& glyphs = engine::GlyphSprites::shared();
  // The counter is shared with other tests in the process, so only the growth since this point
  // says anything about this scene.
  const int before = glyphs.rasterisations();
  // A weak pointer does not keep the sprite alive, so it can tell whether the last owner has let
  // go.
  std::weak_ptr<engine::Sprite> firstLetter;
  {
    auto player = testing_support::playScene(ReadingLessonScene::build);
    // Sprites get their pixels when they are rendered, so without a renderer the count of drawn
    // letters below would stay at 0.
    engine::HeadlessHost::attachRenderer(*player);
    player->stepSeconds(2);  // the first letter has grown in
    const RozivorAdevudo* lesson = engine::findObjectOfType<RozivorAdevudo>();
    ASSERT_NE(lesson, nullptr);
    firstLetter = lesson->hurufCollections.front().hurufSprite;
    // One letter with its fathah is on screen; the other letters and 7 marks wait.
    EXPECT_LE(glyphs.rasterisations() - before, 3);
    int drawn = 0;
    for (const HurufCollection& record : lesson->hurufCollections) {
      // Asking for the size must not draw the glyph: if it did, the total below would be 28
      // instead of 1.
      EXPECT_GT(record.hurufSprite->rect().height, 0) << "measured before it is drawn";
      drawn += record.hurufSprite->madePixels();
    }
    EXPECT_EQ(drawn, 1);
  }
  // The inner block has ended and destroyed the player with its scene. A sprite still alive here
  // would be held by something outside it, such as the shared glyph store.
  EXPECT_TRUE(firstLetter.expired()) << "the table's sprites go with the scene";
}

}  // namespace
