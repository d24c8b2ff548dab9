// A button whose press would be ignored looks it: dimmed while the screen is
// busy, grey while it is disabled.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/AppScenes.h"
#include "app/shell/BusyLook.h"
#include "engine/host/Player.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Paths are relative to the Canvas node. Nothing is checked before the dereference, so a wrong
// path or a node without a Button crashes the test instead of failing an expectation.
Button& button(Player& player, const std::string& path) {
  return *player.find("Canvas/" + path)->getComponent<Button>();
}

TEST(BusyLookTest, TheReadingLessonDimsNextAndTheModesWhileItIsBusy) {
  registerAppScenes();
  Player player;
  ASSERT_TRUE(player.loadScene("ReadingLesson"));
  player.stepSeconds(0.2);  // the first letter is on its way
  for (const char* name : {"nextBtn", "satuHurufBtn", "duaHurufBtn", "tigaHurufBtn"})
    EXPECT_TRUE(BusyLook::shown(button(player, name))) << name;
  // The choices are taken at any time, so they never look busy.
  for (const char* name : {"fatahBtn", "kasrahBtn", "tanwinBtn"})
    EXPECT_FALSE(BusyLook::shown(button(player, name))) << name;
  // This makes 1.6 s since the scene loaded, the same wait the next test uses before it looks at
  // the buttons.
  player.stepSeconds(1.4);
  for (const char* name : {"nextBtn", "satuHurufBtn", "duaHurufBtn", "tigaHurufBtn"})
    EXPECT_FALSE(BusyLook::shown(button(player, name))) << name;
  ASSERT_TRUE(player.tap("Canvas/nextBtn"));  // the Latin grows in: busy again
  // Looked at straight after the tap with no further step, so the dimming may not lag behind the
  // press.
  EXPECT_TRUE(BusyLook::shown(button(player, "nextBtn")));
}

TEST(BusyLookTest, SukunAndTasydidLookDisabledWithOneLetterOnly) {
  registerAppScenes();
  Player player;
  ASSERT_TRUE(player.loadScene("ReadingLesson"));
  player.stepSeconds(1.6);
  for (const char* name : {"sukunBtn", "tasydidBtn"}) {
    EXPECT_TRUE(button(player, name).image()->stateGreyed) << name;
    // The label is a graphic of its own below the button, so it has to turn grey as well as the
    // button's image.
    EXPECT_TRUE(
        player.find(std::string("Canvas/") + name + "/label")->getComponent<Graphic>()->stateGreyed)
        << name;
  }
  // With two letters chosen both marks become available, and the grey must be gone once the change
  // has played out.
  ASSERT_TRUE(player.tap("Canvas/duaHurufBtn"));
  player.stepSeconds(2.6);
  for (const char* name : {"sukunBtn", "tasydidBtn"})
    EXPECT_FALSE(button(player, name).image()->stateGreyed) << name;
}

TEST(BusyLookTest, TheCopyPracticeDimsItsStepsWhileTheLetterSqueezes) {
  registerAppScenes();
  Player player;
  ASSERT_TRUE(player.loadScene("CopyPractice"));
  player.step();
  ASSERT_TRUE(player.tap("Canvas/pilihanHurufCanvas/hurufContainer/huruf4"));
  player.step();
  EXPECT_TRUE(BusyLook::shown(button(player, "paintingCanvas/nextBtn")));
  EXPECT_TRUE(BusyLook::shown(button(player, "paintingCanvas/prevBtn")));
  // Just past the half second that the squeeze lasts.
  player.stepSeconds(0.55);
  EXPECT_FALSE(BusyLook::shown(button(player, "paintingCanvas/nextBtn")));
  // Previous stops being dimmed too, but at the first mark there is nothing to go back to, so it
  // is grey instead: busy and disabled are separate looks.
  EXPECT_TRUE(button(player, "paintingCanvas/prevBtn").image()->stateGreyed) << "at fathah";
}

}  // namespace
