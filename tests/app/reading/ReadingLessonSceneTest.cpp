#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/reading/RozivorAdevudo.h"
#include "app/scenes/ReadingLessonScene.h"
#include "engine/core/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"
#include "support/Program.h"
#include "support/SceneFixture.h"

namespace {

// The lesson built over an asset folder of the test's own.
class BrokenTableTest : public ::testing::Test {
 protected:
  void SetUp() override { shipped_ = engine::Assets::directory(); }
  void TearDown() override { engine::Assets::setDirectory(shipped_); }

  void loadWithTable(const char* content) {
    if (content) {
      std::filesystem::create_directories(assets.path() / "content");
      assets.file("content/letters.json", content);
    }
    engine::Assets::setDirectory(assets.path().string());
    player = testing_support::playScene(ReadingLessonScene::build);
    player->stepSeconds(1);
  }
  std::string message() const {
    const engine::Node* title = player->find("Canvas/Title");
    return title ? title->getComponent<engine::Text>()->text : "";
  }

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
  EXPECT_EQ(log.count(engine::LogType::Exception), 0);
}

TEST_F(BrokenTableTest, MalformedTableLeavesAMessageAndAnErrorLine) {
  loadWithTable(R"({"letters": [{"huruf": "ب"}], "marks": {}})");
  EXPECT_TRUE(log.contains("letters[0].name is missing"));
  EXPECT_EQ(log.count(engine::LogType::Error), 1);
  EXPECT_EQ(message(), "Huruf belum bisa dimuat.");
  EXPECT_EQ(log.count(engine::LogType::Exception), 0);
}

}  // namespace
