/*
 * Walks the parents' page as a parent would, then tests the stored choices on their own. The
 * fixture passes the gate with a long press and the typed sum, after which its tests tap buttons
 * and compare labels, pictures, Settings and the files on disk. Another test runs the whole
 * program with a script and judges it by its output and what it leaves behind. Settings::global()
 * is shared by the tests in this process, so they reset it to keep one test's choices out of the
 * next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/anim/PopUpManager.h"
#include "app/parents/ParentChoices.h"
#include "app/parents/ParentalGate.h"
#include "app/parents/ProgressTableRow.h"
#include "app/progress/ProgressStore.h"
#include "app/reading/RozivorAdevudo.h"
#include "app/scenes/AppScenes.h"
#include "app/shell/Icon.h"
#include "engine/core/Assets.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/host/Player.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/core/FreshDataFolder.h"
#include "support/core/LogCapture.h"
#include "support/core/Program.h"

using namespace engine;

namespace {

// Reads the file rather than Settings, so a choice that was held in memory but never written fails
// the test. The parser throws on text that is not JSON, which ends the calling test.
nlohmann::json savedChoices(const DataFolder& folder) {
  return nlohmann::json::parse(folder.read(ParentChoices::kFileName).bytes);
}

class ParentsCornerTest : public ::testing::Test {
 protected:
  ParentsCornerTest() { registerAppScenes(); }
  // The settings outlive the fixture. Without this, sound turned off in one test would still be
  // off in the next.
  ~ParentsCornerTest() override { Settings::global().reset(); }

  // Through the gate, as a parent goes.
  void openCorner() {
    ASSERT_TRUE(player.loadScene("ParentsCorner"));
    player.step();
    // The point has to lie on the hold button, and 3.1 s is just over the three seconds the gate
    // asks for.
    player.press({540, 940});
    player.stepSeconds(3.1);
    player.release();
    auto* gate = findObjectOfType<ParentalGate>(true);
    // The sum differs from one opening to the next, so the answer comes from the gate itself. An
    // answer of 142 is typed as angka1, angka4, angka2.
    for (char digit : std::to_string(gate->answer()))
      ASSERT_TRUE(player.tap(std::string("angka") + digit));
    ASSERT_EQ(gate->step(), ParentalGate::Step::OPEN);
    player.step();
  }
  void tap(const std::string& path) {
    std::string error;
    ASSERT_TRUE(player.tap(path, &error)) << error;
  }
  // A missing node gives a text that names the path, so the failed comparison shows what was not
  // found. A node that is there must carry a Text.
  std::string text(const std::string& path) {
    Node* node = player.find(path);
    return node ? node->getComponent<Text>()->text : "(no " + path + ")";
  }

  // Declared before the player, so the folder is in place before the player is built and outlives
  // it.
  testing_support::FreshDataFolder data;
  Player player;
};

TEST_F(ParentsCornerTest, ChoicesHoldAtOnceAndAreSavedBesideTheProgress) {
  openCorner();
  EXPECT_EQ(text("Canvas/cornerPage/soundBtn/label"), "Suara: nyala");
  tap("soundBtn");
  EXPECT_FALSE(Settings::global().getBool("app.sound"));
  EXPECT_EQ(text("Canvas/cornerPage/soundBtn/label"), "Suara: mati");
  EXPECT_EQ(savedChoices(data.folder())["app"]["sound"], false);

  // The order matters: with fatah and kasrah already off, dommah is the one vowel left when its
  // turn comes.
  tap("sukunBtn");
  tap("fatahBtn");
  tap("kasrahBtn");
  tap("dommahBtn");  // the last vowel: refused
  EXPECT_FALSE(Settings::global().getBool("reading.sukun"));
  EXPECT_FALSE(Settings::global().getBool("reading.fatah"));
  EXPECT_TRUE(Settings::global().getBool("reading.dommah"));
  const nlohmann::json saved = savedChoices(data.folder());
  EXPECT_EQ(saved["reading"]["sukun"], false);
  EXPECT_EQ(saved["reading"]["kasrah"], false);
  // The refused tap leaves no key at all in the file, not a key set to true.
  EXPECT_FALSE(saved["reading"].contains("dommah"));
  // The button of a mark left out has the off look.
  EXPECT_EQ(player.find("Canvas/cornerPage/sukunBtn")->getComponent<Image>()->color,
            Color::white());

  // The next reading lesson keeps to them: dommah only, no sukun in two letters.
  ASSERT_TRUE(player.loadScene("ReadingLesson"));
  player.stepSeconds(2);
  EXPECT_FALSE(player.find("Canvas/fatahBtn")->getComponent<Button>()->interactable);
  EXPECT_FALSE(player.find("Canvas/kasrahBtn")->getComponent<Button>()->interactable);
  tap("duaHurufBtn");
  player.stepSeconds(3);
  EXPECT_FALSE(player.find("Canvas/sukunBtn")->getComponent<Button>()->interactable);
  // Tasydid was not turned off, so a lesson that simply disabled all its marks would fail here.
  EXPECT_TRUE(player.find("Canvas/tasydidBtn")->getComponent<Button>()->interactable);
  // The letters are drawn at random, and a single draw could come out as dommah by luck.
  for (int set = 0; set < 10; ++set) {
    const auto selected = findObjectOfType<RozivorAdevudo>()->GetRandomizedHuruf();
    EXPECT_EQ(selected.indexTandaBaca, 2) << "dommah only";
  }
}

TEST_F(ParentsCornerTest, ResetAsksFirstAndThenForgetsEverything) {
  // Recorded before the corner opens, so the table has something to show: alif in row 0, ba in row
  // 1, and nothing for row 2.
  ProgressStore().recordTraced("alif", 0, 3);
  ProgressStore().recordCopied("ba", 2);
  openCorner();
  EXPECT_EQ(text("Canvas/cornerPage/baris0/lastPracticeText"),
            ProgressTableRow::shownDate(ProgressStore::today()));
  EXPECT_EQ(player.find("Canvas/cornerPage/baris0/bentuk0")->getComponent<Image>()->sprite,
            Icon::sprite(Icon::Kind::Star, 48));
  // Form 2 of ba was copied but never traced, which earns a dot and not a star.
  EXPECT_EQ(player.find("Canvas/cornerPage/baris1/bentuk2")->getComponent<Image>()->sprite,
            Icon::sprite(Icon::Kind::Dot, 48));
  EXPECT_EQ(text("Canvas/cornerPage/baris2/lastPracticeText"), "belum");

  auto* question = player.find("Canvas/resetPopUp")->getComponent<Lumovara::PopUpManager>();
  tap("resetBtn");
  // The pop-up needs time to come and go, so the clock runs on before its state is read or its
  // buttons are tapped.
  player.stepSeconds(1.8);
  ASSERT_TRUE(question->isShowing());
  tap("tidakBtn");
  player.stepSeconds(0.8);
  EXPECT_FALSE(question->isShowing());
  // Answering no must leave the stored progress as it was. The same question is then asked again
  // and answered yes.
  EXPECT_FALSE(ProgressStore().load().empty());

  tap("resetBtn");
  player.stepSeconds(1.8);
  tap("Canvas/resetPopUp/PopUp/hapusPopUp/yaBtn");
  player.stepSeconds(0.8);
  EXPECT_FALSE(question->isShowing());
  EXPECT_TRUE(ProgressStore().load().empty());
  // The row changes while the corner stays open; the scene is not loaded again in between.
  EXPECT_EQ(text("Canvas/cornerPage/baris0/lastPracticeText"), "belum");
  EXPECT_EQ(player.runtime().scene()->name(), "ParentsCorner");
}

TEST(ParentsCornerScriptTest, TheScriptOpensTheGateAndItsChoicesAreSaved) {
  // One folder takes both the saved choices and the screenshots, so the run can be checked from it
  // afterwards.
  testing_support::TempDir dir;
  const auto script = engine::Assets::path("content/scripts/parents.txt");
  const auto result = testing_support::runProgram(
      "hijaiyah", "--headless --scene ParentsCorner --script '" + script + "' --data-dir '" +
                      dir.path().string() + "' --screenshot-dir '" + dir.path().string() + "'");
  // Stops here if the program failed, since the files looked at below may then not exist.
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("The parents' corner is open"), std::string::npos) << result.output;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "parents-07-kept.png"));
  const nlohmann::json saved = savedChoices(DataFolder(dir.path()));
  EXPECT_EQ(saved["app"]["sound"], false);
  EXPECT_EQ(saved["reading"]["sukun"], false);
}

TEST(ProgressTableRowTest, DaysAreShownTheWayAParentReadsThem) {
  // The day loses its leading zero and the month becomes a short Indonesian name, as in Des for
  // 12. An empty date means never practised.
  EXPECT_EQ(ProgressTableRow::shownDate("2025-06-01"), "1 Jun 2025");
  EXPECT_EQ(ProgressTableRow::shownDate("2025-12-24"), "24 Des 2025");
  EXPECT_EQ(ProgressTableRow::shownDate(""), "belum");
}

// Saved choices sit under the settings file and the environment: they take the
// place of the defaults only.
TEST(ParentChoicesTest, SavedChoicesTakeThePlaceOfTheDefaultsOnly) {
  testing_support::FreshDataFolder data;
  testing_support::TempDir dir;
  Settings& settings = Settings::global();
  settings.reset();
  ASSERT_TRUE(ParentChoices::choose("app.sound", false));
  ASSERT_TRUE(ParentChoices::choose("reading.tanwin", false));

  // Empties the settings in memory, so the two values below can only have come from the saved
  // file.
  settings.reset();
  ParentChoices::applySaved();
  EXPECT_FALSE(settings.getBool("app.sound"));
  EXPECT_FALSE(settings.getBool("reading.tanwin"));

  settings.reset();
  // The settings file is loaded first and sets only the sound. applySaved must then leave the
  // sound alone but still fill in tanwin.
  settings.loadFile(dir.file("s.json", R"({"app": {"sound": true}})").string());
  ParentChoices::applySaved();
  EXPECT_TRUE(settings.getBool("app.sound")) << "the settings file wins";
  EXPECT_FALSE(settings.getBool("reading.tanwin"));
  settings.reset();
}

TEST(ParentChoicesTest, AFileThatCannotBeUsedIsSetAsideAndTheDefaultsHold) {
  testing_support::FreshDataFolder data;
  Settings& settings = Settings::global();
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {
      {"not JSON", "{\"app\": "},
      {"a choice not true or false", R"({"app": {"sound": "off"}})"},
      {"not an object", "[false]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.reset();
    ASSERT_TRUE(data.folder().write(ParentChoices::kFileName, c.text));
    // A new capture for each case, so a warning from the case before cannot satisfy this one.
    testing_support::LogCapture log;
    ParentChoices::applySaved();
    EXPECT_TRUE(settings.getBool("app.sound"));
    EXPECT_TRUE(log.contains("cannot be used")) << c.what;
    // Nothing is left under the usual name, so the bad file is not met again at the next start.
    EXPECT_EQ(data.folder().read(ParentChoices::kFileName).state,
              DataFolder::Contents::State::Missing);
  }
  // A key that is not a parent's to choose is ignored, the rest taken.
  settings.reset();
  ASSERT_TRUE(data.folder().write(ParentChoices::kFileName,
                                  R"({"errorReport": {"primary": "http://x"},
                                      "reading": {"sukun": false}})"));
  testing_support::LogCapture log;
  ParentChoices::applySaved();
  EXPECT_FALSE(settings.isConfigured("errorReport.primary"));
  EXPECT_FALSE(settings.getBool("reading.sukun"));
  // The warning names the key by its dotted path, though the file has it nested.
  EXPECT_TRUE(log.contains("\"errorReport.primary\" is not a parent's choice"));
  settings.reset();
}

}  // namespace
