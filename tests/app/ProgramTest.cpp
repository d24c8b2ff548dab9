/*
 * Runs the program hijaiyah as a process of its own through a shell and judges it from outside, by
 * its exit status, its printed output and the files it leaves. Each test makes a TempDir for its
 * files, builds a command line with quoted paths and hands it to runProgram. Status 0 means the
 * run ended as it should, a reached time limit included; status 2 means that bad input or a failed
 * read or write stopped it. Where a test must look inside a scene, its script ends with a dump,
 * which is read back as JSON.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/scenes/AppScenes.h"
#include "engine/core/Assets.h"
#include "engine/core/SceneManager.h"
#include "support/core/Program.h"

using testing_support::runProgram;
using testing_support::TempDir;

namespace {

// Single quotes keep the shell from splitting a path at spaces or expanding it, so the path itself
// must hold no single quote. Only the command line needs this: paths inside a script are written
// bare.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(ProgramTest, ScriptedDemoRunsEndToEndAndDumpsTheTree) {
  TempDir dir;
  const auto dump = dir.path() / "tree.json";
  // The dump is the last line, so the tree shows the scene a second after the tap.
  const auto script =
      dir.file("demo.txt", "wait 0.2\ntap button\nwait 1\ndump " + dump.string() + "\n");
  const auto result = runProgram("hijaiyah", "--headless --scene Demo --script " + quoted(script));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("info: Panel moved left"), std::string::npos) << result.output;

  std::ifstream in(dump);
  const nlohmann::json tree = nlohmann::json::parse(in);
  EXPECT_EQ(tree["scene"], "Demo");
  bool sawButton = false;
  for (const auto& node : tree["nodes"])
    if (node["path"] == "Canvas/button") {
      sawButton = true;
      EXPECT_EQ(node["corners"].size(), 4u);
      // Components are dumped in a fixed order, and index 2 is the third of them; a component
      // added ahead of the Button would shift it and fail here.
      EXPECT_EQ(node["components"][2]["type"], "Button");
    }
  // Without this flag a tree that lacks the button would pass, as the checks above run only for a
  // node that matches.
  EXPECT_TRUE(sawButton);
}

// A script's taps were timed without the tracing's demonstration: a scripted
// run shows a letter's strokes first only when a settings file asks for it.
TEST(ProgramTest, AScriptedRunShowsTheStrokesFirstOnlyWhenTheSettingsAsk) {
  struct Case {
    const char* settings;  // none: no file
    bool shown;
  };
  // The key is given once nested and once dotted, so both spellings of a setting are covered. The
  // case without a file leaves the default in force, which must act like an explicit false.
  for (const Case& c : {Case{nullptr, false}, Case{R"({"tracing": {"demo": true}})", true},
                        Case{R"({"tracing.demo": false})", false}}) {
    TempDir dir;
    const auto dump = dir.path() / "tree.json";
    const auto script =
        dir.file("pick.txt", "wait 0.2\ntap huruf1\nwait 1\ndump " + dump.string() + "\n");
    std::string arguments = "--headless --scene TracingPractice --script " + quoted(script);
    // With no settings text the option is left out altogether, which is not the same as naming an
    // empty file.
    if (c.settings) arguments += " --settings " + quoted(dir.file("s.json", c.settings));
    const auto result = runProgram("hijaiyah", arguments);
    // A failed run may leave no dump, and parsing a missing file would throw; the assertion ends
    // the test first, with the program's output as the reason.
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::ifstream in(dump);
    const nlohmann::json tree = nlohmann::json::parse(in);
    int pens = 0;
    for (const auto& node : tree["nodes"])
      if (node["name"] == "pen") {
        ++pens;
        // The pen stays in the tree when it is hidden, so its own active flag tells whether the
        // strokes are being shown.
        EXPECT_EQ(node["activeSelf"], c.shown) << (c.settings ? c.settings : "no settings");
      }
    // Exactly one pen must be found, or the check in the loop could have been skipped or made on
    // several nodes.
    EXPECT_EQ(pens, 1);
  }
}

// Covers faults in the options, the settings and the scripts. A message about a script starts with
// the file's name and the line number, so the text looked for holds both.
TEST(ProgramTest, BadInputStopsWithStatusTwoAndAClearMessage) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string arguments;
    // Only a part of the output: the temporary folder's path differs from run to run, so the text
    // starts at the file name or later.
    std::string message;
  };
  const Case cases[] = {
      {"malformed script line",
       "--headless --scene Demo --script " +
           quoted(dir.file("bad.txt", "wait 1\n\ntap 10\nfly away\n")),
       "bad.txt:4: unknown command \"fly\""},
      {"script line with a bad number",
       "--headless --scene Demo --script " + quoted(dir.file("num.txt", "wait soon\n")),
       "num.txt:1: \"soon\" is not a number"},
      {"script loads an unknown scene",
       "--headless --scene Demo --script " + quoted(dir.file("load.txt", "load Nowhere\n")),
       "load.txt:1: there is no scene named \"Nowhere\""},
      {"tap on a missing node",
       "--headless --scene Demo --script " + quoted(dir.file("tap.txt", "wait 0.1\ntap ghost\n")),
       "tap.txt:2: no active node is named \"ghost\""},
      {"unknown scene", "--headless --scene Nowhere", "there is no scene named \"Nowhere\""},
      {"unknown option", "--fly", "unknown option \"--fly\""},
      {"data folder not given", "--headless --data-dir", "--data-dir needs a value"},
      {"script seed not a number",
       "--headless --scene Demo --script " + quoted(dir.file("seed.txt", "seed soon\n")),
       "seed.txt:1: \"soon\" is not a seed"},
      {"settings not JSON",
       "--headless --scene Demo --settings " + quoted(dir.file("s.json", "{oops")),
       "is not valid JSON"},
      {"settings a folder", "--headless --scene Demo --settings " + quoted(dir.path()),
       "is a folder"},
      {"settings key of the wrong type",
       "--headless --scene Demo --settings " +
           quoted(dir.file("t.json", R"({"ads": {"network": {"fill": "full"}}})")),
       "key \"ads.network.fill\" must be a number"},
      {"settings number too large to hold",
       "--headless --scene Demo --settings " +
           quoted(dir.file("big.json", R"({"ads": {"network": {"fill": 1e400}}})")),
       "big.json\" is not valid JSON at line 1, column 34 (in \"ads.network.fill\"): a number "
       "too large to hold"},
      {"settings file too large",
       "--headless --scene Demo --settings " +
           quoted(dir.file("huge.json", "{" + std::string(1 << 20, ' ') + "}")),
       "huge.json\" is larger than the limit of 1024 KiB"},
      {"empty scene name", "--headless --scene ''", "--scene needs a value, not an empty one"},
      {"empty script name", "--headless --script ''", "--script needs a value, not an empty one"},
      {"seconds past the longest run", "--headless --scene Demo --seconds 86401",
       "--seconds takes at most 86400 seconds (24 hours)"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure, since all of them share the same two checks.
    SCOPED_TRACE(c.name);
    const auto result = runProgram("hijaiyah", c.arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
  }
}

// These faults come mostly from the file system or from extreme numbers. An exact status of 2 is
// asked for because a crash also gives a status other than 0.
TEST(ProgramTest, RunsThatCannotGoOnEndWithStatusTwoNeverAnAbort) {
  TempDir dir;
  // A path below a plain file can be neither made nor opened, whatever rights the user has, so
  // this fails even for root, where a folder without write permission would not.
  const auto blocker = dir.file("not-a-folder", "a file where a folder is wanted");
  // A folder where the picture should go.
  const auto shots = dir.path() / "shots";
  // The shot "taken" is written as taken.png, so the folder must bear just that name to stand in
  // its way. The call makes the parent folder shots as well.
  std::filesystem::create_directories(shots / "taken.png");
  struct Case {
    const char* name;
    std::string arguments;
    std::string message;
  };
  // Writes the script at once and returns the arguments that play it in Demo; a case appends
  // further options after it. The file name must be unique within the table, because all the
  // scripts are written before the first one runs.
  auto script = [&](const char* file, const std::string& text) {
    return "--headless --scene Demo --script " + quoted(dir.file(file, text));
  };
  const Case cases[] = {
      {"shot into a folder that cannot be made",
       script("shot.txt", "wait 0.1\nshot first\n") + " --screenshot-dir " +
           quoted(blocker / "shots"),
       "shot.txt:2: cannot make the screenshot folder"},
      {"shot that cannot be written",
       script("taken.txt", "wait 0.1\nshot taken\n") + " --screenshot-dir " + quoted(shots),
       "taken.txt:2: cannot write"},
      {"dump that cannot be written",
       script("dump.txt", "wait 0.1\ndump " + (blocker / "tree.json").string() + "\n"),
       "dump.txt:2: cannot write"},
      {"script that is a folder", "--headless --scene Demo --script " + quoted(dir.path()),
       "the script is a folder"},
      {"script that does not exist",
       "--headless --scene Demo --script " + quoted(dir.path() / "nope.txt"),
       "nope.txt: the script cannot be read"},
      {"wait too long to count in frames", script("long.txt", "wait 0.5\nwait 1e300\n"),
       "long.txt:2: a duration of 1e+300 seconds is too long"},
      {"wait that is not finite", script("inf.txt", "wait inf\n"),
       "inf.txt:1: \"inf\" is not a number"},
      {"seconds not a number", "--headless --scene Demo --seconds soon",
       "--seconds needs a number"},
      {"seconds not finite", "--headless --scene Demo --seconds inf",
       "--seconds needs a finite number"},
      {"seconds zero", "--headless --scene Demo --seconds 0", "--seconds needs a finite number"},
      {"drag past the longest run, though --seconds would cut it short",
       script("drag.txt", "drag 1 2 3 4 3.5e7\n") + " --seconds 1",
       "drag.txt:1: a duration of 3.5e+07 seconds is too long: a script runs for at most 86400 "
       "seconds (24 hours)"},
      {"waits that add up past the longest run",
       script("waits.txt", "wait 50000\ntap 1 1\nwait 36401\n"),
       "waits.txt:3: the waits and drags up to this line take more than 86400 seconds"},
      {"shot name with a NUL byte", script("nul.txt", std::string("shot a\0b\n", 9)),
       "nul.txt:1: a shot name cannot contain a control character"},
      {"dump name with a control character", script("bel.txt", "dump tree\a.json\n"),
       "bel.txt:1: a dump file name cannot contain a control character"},
      {"script larger than the limit", script("big.txt", std::string(16 << 20, '#') + "\n"),
       "big.txt: the script is larger than the limit of 16 MiB"},
      {"log to a full disk",
       script("log.txt", "wait 0.1\nshot logged\n") + " --screenshot-dir " + quoted(dir.path()) +
           " --log /dev/full",
       "the log file \"/dev/full\" cannot be written (No space left on device)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = runProgram("hijaiyah", c.arguments);
    // The output is printed with the status, as it shows what the program did instead of stopping
    // cleanly.
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
  }
}

// The wait of an hour is cut off after half a second of the run. Reaching the limit is no fault,
// so the status is 0.
TEST(ProgramTest, SecondsIsAHardBoundEvenInsideALongWait) {
  TempDir dir;
  const auto dump = dir.path() / "tree.json";
  const auto script = dir.file("long.txt", "wait 3600\ndump " + dump.string() + "\n");
  const auto result =
      runProgram("hijaiyah", "--headless --scene Demo --seconds 0.5 --script " + quoted(script));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("The time limit is reached at line 1, 0.50 s into the run"),
            std::string::npos)
      << result.output;
  EXPECT_FALSE(std::filesystem::exists(dump));
}

TEST(ProgramTest, ScriptSavedWithAByteOrderMarkRuns) {
  TempDir dir;
  const auto dump = dir.path() / "tree.json";
  // The three bytes are the UTF-8 byte order mark; left in place they would become part of the
  // first word and make "wait" an unknown command. A hex escape takes in every hex digit after it,
  // so the literal works because 'w' is not one; a script starting with "dump" would need the
  // literal split after the mark.
  const auto script = dir.file("bom.txt", "\xEF\xBB\xBFwait 0.1\ndump " + dump.string() + "\n");
  const auto result = runProgram("hijaiyah", "--headless --scene Demo --script " + quoted(script));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(std::filesystem::exists(dump));
}

// Plays the tour script that ships with the content. No scene is named, so the run begins at the
// splash, as the first picture shows.
TEST(ProgramTest, TheTourGoesRoundTheWholeAppAndLeavesByTheExitPopUp) {
  TempDir dir;
  const auto shots = dir.path() / "shots";
  const auto result = runProgram(
      "hijaiyah",
      "--headless --script " +
          quoted(std::filesystem::path(engine::Assets::path("content/scripts/tour.txt"))) +
          " --screenshot-dir " + quoted(shots));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  // A choice of the tour's pictures, from its first screens to its last; a missing one tells how
  // far the tour got.
  for (const char* shot :
       {"01-splash", "03-menu", "04-reading", "08-tracing-picker", "10-tracing-example",
        "11-tracing-help", "12-tracing-praise", "13-tracing-picker-progress", "14-copy-picker",
        "18-animation-popup", "21-parents-gate", "24-parents-corner", "26-leave-popup"})
    EXPECT_TRUE(std::filesystem::exists(shots / (std::string(shot) + ".png"))) << shot;
  EXPECT_NE(result.output.find("The parents' corner is open"), std::string::npos)
      << "the seeded sum was answered";
  // "Ya" quit the app: the line after it never ran.
  EXPECT_FALSE(std::filesystem::exists(shots / "never-taken.png"));
  // An error can be logged without ending the run, so the status alone would not show it.
  EXPECT_EQ(result.output.find("error:"), std::string::npos) << result.output;
}

// The pass phrase is set through valid settings and the run goes well, so this covers ordinary
// logging and dumping, not error messages.
TEST(ProgramTest, SecretsFromSettingsNeverReachTheLogOrTheDump) {
  TempDir dir;
  const auto dump = dir.path() / "tree.json";
  const auto settings = dir.file("secret.json", R"({"crypto": {"passPhrase": "TopSecret1234"}})");
  const auto script = dir.file("s.txt", "wait 0.1\ndump " + dump.string() + "\n");
  const auto result = runProgram("hijaiyah", "--headless --scene Demo --settings " +
                                                 quoted(settings) + " --script " + quoted(script));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::ifstream in(dump);
  // The dump is read as plain text, not parsed, so that the phrase is found wherever it might
  // stand, in a key, a value or a part of one.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("TopSecret1234"), std::string::npos);
  EXPECT_EQ(result.output.find("TopSecret1234"), std::string::npos);
}

// A settings file that is not JSON is named with the line, the column and the
// key, but never a word of its text: the fault may sit inside a pass phrase.
TEST(ProgramTest, ASettingsFileThatIsNotJsonNeverShowsItsSecret) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"a bad escape", R"({"crypto": {"passPhrase": "TopSecret1234\x"}})",
       "at line 1, column 42 (in \"crypto.passPhrase\"): invalid string: forbidden character "
       "after backslash"},
      {"a control character", "{\"crypto\": {\"passPhrase\": \"TopSecret\t1234\"}}",
       "at line 1, column 37 (in \"crypto.passPhrase\"): invalid string: a control character "
       "must be escaped"},
      {"a bad \\u escape", R"({"crypto": {"passPhrase": "TopSecret1234\u12G4"}})",
       "at line 1, column 45 (in \"crypto.passPhrase\"): invalid string: '\\u' must be followed "
       "by 4 hex digits"},
      {"a missing quote", R"({"crypto": {"passPhrase": "TopSecret1234}})",
       "at line 1, column 43 (in \"crypto.passPhrase\"): invalid string: missing closing quote"},
      {"a later line, after a comment",
       "// the pass phrase\n{\n  \"crypto\": {\n    \"passPhrase\": \"TopSecret1234\\x\"\n  }\n}\n",
       "at line 4, column 34 (in \"crypto.passPhrase\")"},
      {"the secret typed where a key goes", R"({"crypto": {"passPhrase": "", "TopSecret1234"}})",
       "at line 1, column 46 (in \"crypto\"): unexpected '}'; expected ':'"},
      {"the file cut short", R"({"crypto": {"passPhrase": "TopSecret1234"})",
       "at line 1, column 43 (in \"crypto\"): unexpected end of input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name s.json is used again for each case; that works because the file is written just
    // before its own run.
    const auto result = runProgram(
        "hijaiyah", "--headless --scene Demo --settings " + quoted(dir.file("s.json", c.text)));
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("s.json\" is not valid JSON " + c.message), std::string::npos)
        << result.output;
    // Looks for a fragment of the phrase, so that an excerpt cut off around the fault is caught
    // too.
    EXPECT_EQ(result.output.find("Secret"), std::string::npos) << result.output;
  }
  // An unknown key is named by what it is not: it may be a secret typed as a key.
  const auto unknown = runProgram(
      "hijaiyah", "--headless --scene Demo --seconds 0.1 --settings " +
                      quoted(dir.file("k.json", R"({"crypto": {"TopSecret1234": ""}})")));
  // An unknown key is only ignored with a message, so the run goes on; with no script to end it,
  // the limit of 0.1 seconds does.
  EXPECT_EQ(unknown.exitCode, 0) << unknown.output;
  EXPECT_NE(unknown.output.find("an unknown key in \"crypto\" ignored; \"crypto\" holds "
                                "passPhrase, saltText and stringSalt"),
            std::string::npos)
      << unknown.output;
  EXPECT_EQ(unknown.output.find("Secret"), std::string::npos) << unknown.output;
}

// A disk that fills up (here a file size limit, which fails the writes the
// same way) stops the run with status 2 and leaves no half-written file: a
// picture or tree that was there is as it was.
TEST(ProgramTest, AFullDiskLeavesNoHalfWrittenShotOrDump) {
  TempDir dir;
  const auto shots = dir.path() / "shots";
  std::filesystem::create_directories(shots);
  // The tree exists before the run, so the test can tell a file left alone from one emptied or
  // replaced in part.
  const auto tree = dir.file("tree.json", "the tree of an earlier run");
  const auto shotScript = dir.file("shot.txt", "wait 0.1\nshot menu\n");
  const auto dumpScript = dir.file("dump.txt", "wait 0.1\ndump " + tree.string() + "\n");
  // The shell's limit counts blocks of 512 bytes; SIGXFSZ would end the program instead.
  const std::string fullDisk = "trap '' XFSZ; ulimit -f 2;";
  for (const auto& [script, message] : {std::pair{shotScript, "shot.txt:2: cannot write"},
                                        {dumpScript, "dump.txt:2: cannot write"}}) {
    SCOPED_TRACE(message);
    const auto result = runProgram(
        "hijaiyah",
        "--headless --scene Demo --script " + quoted(script) + " --screenshot-dir " + quoted(shots),
        fullDisk);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find(message), std::string::npos) << result.output;
  }
  // Neither the picture nor a temporary file for it may be left in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(shots));
  std::ifstream in(tree);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the tree of an earlier run");
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++files;
  // The four are shot.txt, dump.txt, tree.json and shots. A file added to this test's folder
  // changes the count.
  EXPECT_EQ(files, 4u);  // the scripts, the tree and the shots folder: no temporary left
}

// The thinnest screens the program takes, each side from 16 to 8192 pixels:
// every scene loads, plays and is shot without a crash or an error line (the
// canvas once asked for a gigabyte at 1080 x 16). The large squares, too slow
// for a test, are bench_memory's BM_PeakMemoryExtremeScreen.
TEST(ProgramTest, EveryScenePlaysOnTheThinnestScreens) {
  TempDir dir;
  // Registers the scenes in the test's own process, so that their names can be listed below; the
  // program under test runs apart from it. A new scene is covered as soon as it is registered.
  registerAppScenes();
  std::string text;
  // The point 8, 8 is the middle of the smallest screen and lies inside all the others, so one
  // script serves every size.
  for (const std::string& name : engine::SceneManager::sceneNames())
    text += "load " + name + "\nwait 1\ntap 8 8\nshot " + name + "\n";
  const auto script = dir.file("every.txt", text);
  for (const char* screen : {"16x16", "8192x16", "16x8192", "1080x16"}) {
    SCOPED_TRACE(screen);
    const auto result =
        runProgram("hijaiyah", std::string("--headless --screen ") + screen + " --script " +
                                   quoted(script) + " --screenshot-dir " + quoted(dir.path()));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // A scene may log an error and play on, which the status would not tell.
    EXPECT_EQ(result.output.find("error: "), std::string::npos) << result.output;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "MainMenu.png"));
  }
}

// The menu's icon turning on a screen far larger than a phone's: SDL's
// software triangles once crashed on a turned picture from about 2500 pixels a
// side, at some angles only, so the shots are taken all through its turn.
TEST(ProgramTest, TheMenuTurnsItsIconOnAHugeScreenWithoutACrash) {
  TempDir dir;
  std::string text;
  // The ten shots are 0.23 seconds apart, so they catch the icon at different angles from 0.23 to
  // about 2.3 seconds into the scene.
  for (int shot = 0; shot < 10; ++shot)
    text += "wait 0.23\nshot turn" + std::to_string(shot) + "\n";
  const auto result =
      runProgram("hijaiyah", "--headless --scene MainMenu --screen 3000x3000 --script " +
                                 quoted(dir.file("turn.txt", text)) + " --screenshot-dir " +
                                 quoted(dir.path()));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  // The last of the ten, so its presence shows that the script got through all the turns.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "turn9.png"));
}

// The splash asks for the menu in the frame that ends its three seconds; a
// script's load asked for in that same frame is the first, and stands.
TEST(ProgramTest, AScriptsLoadInTheSplashsLastFrameStands) {
  TempDir dir;
  const auto dump = dir.path() / "tree.json";
  // At 60 frames a second 2.9833 seconds are 179 frames, and the splash ends with the 180th, so
  // the load falls in that very frame. A change to the splash's length or to the frame rate needs
  // a new number here.
  const auto script = dir.file(
      "load.txt", "wait 2.9833\nload ReadingLesson\nwait 0.5\ndump " + dump.string() + "\n");
  const auto result = runProgram("hijaiyah", "--headless --script " + quoted(script));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  // The warning proves that both loads met in one frame; without it the test could pass because
  // the script's load merely came earlier.
  EXPECT_NE(result.output.find("warning: Scene \"MainMenu\" is not loaded: \"ReadingLesson\" was "
                               "asked for first in this frame"),
            std::string::npos)
      << result.output;
  std::ifstream in(dump);
  EXPECT_EQ(nlohmann::json::parse(in)["scene"], "ReadingLesson");
}

// A drag far longer than the run keeps no input for frames that never come: it
// ends with the time limit, in a moment and in little memory.
TEST(ProgramTest, ADragLongerThanTheRunEndsWithTheTimeLimit) {
  TempDir dir;
  // The drag lasts 86000 seconds, under the 86400 a script may take, so it is accepted; at 60
  // frames a second it would need over five million frames of input.
  const auto script = dir.file("drag.txt", "drag 10 10 900 1500 86000\ntap 1 1\n");
  const auto result = runProgram(
      "hijaiyah", "--headless --scene CanvasDemo --seconds 1 --stats --script " + quoted(script));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("The time limit is reached at line 1, 1.00 s into the run"),
            std::string::npos)
      << result.output;
  // One second is 60 frames: the run stopped at the limit and played none of the drag's later
  // frames.
  EXPECT_NE(result.output.find("stats: 60 frames"), std::string::npos) << result.output;
}

// A letter chosen in the copy practice, in a run of its own.
std::string copyLetter(TempDir& dir, int letter) {
  // The letter is part of the file name, so scripts for several letters can lie in one folder. The
  // tap gives the node's whole path, which leaves no doubt about which node is meant.
  const auto script = dir.file("copy" + std::to_string(letter) + ".txt",
                               "wait 0.2\ntap Canvas/pilihanHurufCanvas/hurufContainer/huruf" +
                                   std::to_string(letter) + "\nwait 0.2\n");
  // Only the arguments are returned; the caller adds a data folder or leaves it out.
  return "--headless --scene CopyPractice --script " + quoted(script);
}

// The folder isn't made beforehand, so the first run has to create it. The second run must read
// what the first one saved and add to it: if it began afresh, the letter "ta" would be missing
// from the file.
TEST(ProgramTest, TheDataFolderKeepsProgressFromOneRunToTheNext) {
  TempDir dir;
  const auto data = dir.path() / "data";
  for (int letter : {2, 3}) {
    const auto result =
        runProgram("hijaiyah", copyLetter(dir, letter) + " --data-dir " + quoted(data));
    ASSERT_EQ(result.exitCode, 0) << result.output;
  }
  std::ifstream in(data / "progress.json");
  const nlohmann::json saved = nlohmann::json::parse(in);
  EXPECT_EQ(saved["version"], 1);
  EXPECT_EQ(saved["letters"]["ta"]["fatah"]["copied"], true);
  EXPECT_EQ(saved["letters"]["tsa"]["fatah"]["copied"], true);
}

// Headless runs are tests, scripts and the tour: unless told where, they keep
// their data in a folder of their own and leave the user's alone.
TEST(ProgramTest, AHeadlessRunNeverTouchesTheUsersDataFolder) {
  TempDir dir;
  const auto home = dir.path() / "home";
  std::filesystem::create_directories(home);
  // The assignments stand before the command and hold for this run alone. They clear the machine's
  // own data folder settings and move the home to an empty folder, where any use of it would show.
  const auto result = runProgram("hijaiyah", copyLetter(dir, 2),
                                 "HIJAIYAH_DATA_DIR= XDG_DATA_HOME= HOME=" + quoted(home));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("This headless run keeps its data in"), std::string::npos)
      << result.output;
  // By the XDG convention user data goes below .local/share in the home, so the folder's absence
  // shows that nothing was stored there.
  EXPECT_FALSE(std::filesystem::exists(home / ".local"));
}

}  // namespace
