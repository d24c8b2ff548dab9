/*
 * Tests how progress is stored, from a plain restart to damaged files, a folder without write
 * rights and two programs writing at once. A store is given a folder, and each record call returns
 * the resulting ProgressRecord and tries to save it in progress.json. The tests therefore compare
 * three things: the record returned, what a load gives, and the bytes on disk. Two tests need a
 * second process, one to give up its rights and one to write at the same time, and they learn the
 * outcome from its exit code.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "app/progress/ProgressStore.h"
#include "engine/core/TemporaryFolder.h"
#include "support/core/LogCapture.h"
#include "support/core/Program.h"

namespace {

using engine::DataFolder;
namespace fs = std::filesystem;
using testing_support::LogCapture;

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened gives
// an empty string.
std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& path, const std::string& text) {
  // The stream is a temporary, so the file is closed and its bytes handed over by the end of this
  // statement. Old content is replaced.
  std::ofstream(path, std::ios::binary) << text;
}

// The files beside progress.json that a damaged one was moved to.
std::vector<fs::path> setAside(const DataFolder& folder) {
  std::vector<fs::path> found;
  // With a start position of 0, rfind matches only at the front of the name, so progress.json
  // itself is not counted.
  for (const auto& entry : fs::directory_iterator(folder.directory()))
    if (entry.path().filename().string().rfind("progress.json.damaged-", 0) == 0)
      found.push_back(entry.path());
  return found;
}

void readableByAll(const fs::path& folder) {
  using P = fs::perms;
  // Sets exactly these rights instead of adding to the old ones. Another user needs the execute
  // right on a folder to reach the files in it.
  fs::permissions(folder,
                  P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec);
}

class ProgressStoreTest : public ::testing::Test {
 protected:
  ProgressStoreTest() {
    // Some tests put files here themselves before the store has saved anything, so the folder must
    // exist.
    fs::create_directories(folder.directory());
    // So that a test may look at it as another user.
    readableByAll(temporary.path());
  }
  // The order of these three members matters: folder takes its path from temporary, and store
  // takes folder.
  engine::TemporaryFolder temporary{"hijaiyah-progress-test"};
  DataFolder folder{temporary.path() / "hijaiyah"};
  ProgressStore store{folder};
};

TEST_F(ProgressStoreTest, ProgressSurvivesARestart) {
  store.recordTraced("ba", 0, 3);
  store.recordTraced("ba", 1, 2);
  store.recordCopied("ba", 1);
  store.recordTraced("hha", 5, 3);

  // A later run of the app, with a store of its own.
  const ProgressRecord again = ProgressStore(folder).load();
  // Form 1 was traced and then copied, yet counts once: forms 0 and 1 make two. Copying adds to
  // the form's entry and keeps its 2 stars.
  EXPECT_EQ(again.formsTraced("ba"), 2);
  EXPECT_EQ(again.letter("ba")->at(1).stars, 2);
  EXPECT_TRUE(again.letter("ba")->at(1).copied);
  EXPECT_FALSE(again.letter("ba")->at(2).practised());
  EXPECT_EQ(again.lastPractice("ba"), ProgressStore::today());
  EXPECT_EQ(again.formsTraced("hha"), 1);
  EXPECT_EQ(again, store.load());
}

TEST_F(ProgressStoreTest, DamagedFilesAreKeptAsideAndProgressStartsAfresh) {
  // A text in the right shape, cut in half for the truncated case. Most later cases depart from
  // this shape in one place, so each tries one check.
  const std::string good = R"({"version": 1, "letters": {"ba": {"fatah": {"stars": 3}}}})";
  struct Case {
    const char* what;
    std::string text;  // the file's bytes; none: a folder in its place
    bool folderInPlace = false;
  };
  const Case cases[] = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() / 2)},
      {"not JSON", "progress: lots"},
      {"not an object", "[1, 2, 3]"},
      {"wrong version", R"({"version": 2, "letters": {}})"},
      {"no version", R"({"letters": {}})"},
      {"letters not an object", R"({"version": 1, "letters": []})"},
      {"stars of the wrong type",
       R"({"version": 1, "letters": {"ba": {"fatah": {"stars": "3"}}}})"},
      {"too many stars", R"({"version": 1, "letters": {"ba": {"fatah": {"stars": 9}}}})"},
      {"copied not a flag", R"({"version": 1, "letters": {"ba": {"kasrah": {"copied": 1}}}})"},
      {"not a day", R"({"version": 1, "letters": {"ba": {"fatah": {"last": "yesterday"}}}})"},
      {"no such form", R"({"version": 1, "letters": {"ba": {"sukun": {"stars": 1}}}})"},
      {"a folder in its place", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case with an empty folder; otherwise files set aside earlier would spoil the
    // count of one.
    fs::remove_all(folder.directory());
    fs::create_directories(folder.directory());
    // The inner folder marks this one, so the check below can tell that it was moved with its
    // contents.
    if (c.folderInPlace) fs::create_directories(folder.path("progress.json") / "inside");
    else writeText(folder.path("progress.json"), c.text);

    LogCapture log;
    // This load does the moving, so the log and the folder are looked at only after it.
    EXPECT_TRUE(store.load().empty());
    EXPECT_EQ(log.count(engine::LogType::Warning), 1);
    EXPECT_TRUE(log.contains("progress starts afresh")) << log.lines.front().message;
    const std::vector<fs::path> aside = setAside(folder);
    ASSERT_EQ(aside.size(), 1u);
    if (c.folderInPlace) EXPECT_TRUE(fs::is_directory(aside.front() / "inside"));
    else EXPECT_EQ(fileText(aside.front()), c.text);

    // The next finished form starts a good file of its own.
    EXPECT_EQ(store.recordTraced("ta", 2, 3).formsTraced("ta"), 1);
    // A fresh store must read the new file, and the count set aside must stay at one, or the new
    // file was itself taken for damaged.
    EXPECT_EQ(ProgressStore(folder).load().formsTraced("ta"), 1);
    EXPECT_EQ(setAside(folder).size(), 1u);
  }
}

// Runs CHECKS where the data folder cannot be written: as the user nobody when
// the tests run as root (who may write anywhere), otherwise with the folder
// made read-only. The checks run in a child process; true when they all held.
bool withoutWriteRights(const DataFolder& folder, const std::function<void()>& checks) {
  // The child works on a copy of the memory, so records and test failures made there never reach
  // the parent. Only the exit code and changes on disk do.
  const pid_t child = fork();
  if (child == 0) {
    if (::geteuid() == 0) {
      // The group goes first, because after setuid the process no longer has the right to change
      // it. If either call fails the child exits with 3, which counts as a failed check.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(3);
    } else {
      fs::permissions(folder.directory(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    checks();
    // Leaves at once, so the remaining tests and the fixture's clean-up run in the parent alone. A
    // failure noted before the fork was copied too and also gives 1.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Rights on disk are shared with the child, so the parent must give them back before the test
  // writes here again.
  readableByAll(folder.directory());
  // A child killed by a signal has no exit code and counts as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ProgressStoreTest, WithoutWriteRightsProgressIsShownButNotSavedAndNothingIsLost) {
  // Keeps the exact text, so the comparison after the child has ended shows whether a single byte
  // of the file changed.
  const std::string saved = store.recordTraced("ba", 0, 3).toJson();
  EXPECT_TRUE(withoutWriteRights(folder, [&] {
    LogCapture log;
    const ProgressRecord shown = store.recordTraced("ta", 0, 3);
    // The returned record holds the old form and the new one, though the load below still finds no
    // ta: the child sees the result even when it cannot be kept.
    EXPECT_EQ(shown.formsTraced("ba"), 1);
    EXPECT_EQ(shown.formsTraced("ta"), 1);
    EXPECT_TRUE(log.contains("Progress is not saved"));
    EXPECT_EQ(store.load().formsTraced("ta"), 0);
  }));
  EXPECT_EQ(fileText(folder.path("progress.json")), saved);

  // A damaged file that cannot be moved aside is not written over either.
  writeText(folder.path("progress.json"), "{\"version\": 1, \"lett");
  EXPECT_TRUE(withoutWriteRights(folder, [&] {
    LogCapture log;
    EXPECT_EQ(store.recordTraced("ta", 0, 3).formsTraced("ta"), 1);
    EXPECT_TRUE(log.contains("nor moved aside"));
  }));
  EXPECT_EQ(fileText(folder.path("progress.json")), "{\"version\": 1, \"lett");
}

TEST_F(ProgressStoreTest, ResetForgetsEverything) {
  store.recordTraced("ba", 0, 3);
  EXPECT_TRUE(store.reset());
  EXPECT_TRUE(store.load().empty());
  // The text on disk is parsed as well, so a store that merely answered as if empty would not
  // pass.
  EXPECT_TRUE(ProgressRecord::parse(fileText(folder.path("progress.json"))).empty());
}

TEST(ProgressRecordTest, MergingKeepsTheBestOfBoth) {
  ProgressRecord mine, theirs;
  mine.recordTraced("ba", 0, 2, "2025-01-02");
  theirs.recordTraced("ba", 0, 3, "2025-01-01");
  theirs.recordCopied("ba", 4, "2025-01-05");
  theirs.recordTraced("zzz", 1, 1, "2025-01-01");  // a letter this table does not know
  // Form 0 takes its best from each side: 3 stars from theirs, but the later day, 2 January, from
  // mine. Form 4 exists only in theirs and brings the letter's last day to 5 January.
  mine.merge(theirs);
  EXPECT_EQ(mine.letter("ba")->at(0).stars, 3);
  EXPECT_EQ(mine.letter("ba")->at(0).lastPractice, "2025-01-02");
  EXPECT_TRUE(mine.letter("ba")->at(4).copied);
  EXPECT_EQ(mine.lastPractice("ba"), "2025-01-05");
  // The comparison includes zzz, so an unknown letter must survive both the merge and the trip
  // through JSON.
  EXPECT_EQ(ProgressRecord::parse(mine.toJson()), mine);
  EXPECT_EQ(mine.formsTraced("zzz"), 1);

  ProgressRecord done;
  for (int form = 0; form < ProgressRecord::kFormCount; ++form)
    done.recordTraced("ba", form, 3, "2025-01-01");
  EXPECT_TRUE(done.letterDone("ba"));
  // Here only form 0 of ba was traced; form 4 was copied, which is not enough for a finished
  // letter.
  EXPECT_FALSE(mine.letterDone("ba"));
}

// Two runs of the app record forms at the same moment, each its own: both
// runs' forms are in the file afterwards.
constexpr const char* kWriterFolder = "HIJAIYAH_TEST_WRITER_FOLDER";
constexpr const char* kWriterLetter = "HIJAIYAH_TEST_WRITER_LETTER";
constexpr int kRounds = 20;

// The disabled name keeps this out of ordinary runs, where the two variables are not set. The test
// below starts it by filter in a process of its own.
TEST(ProgressWriterChild, DISABLED_RecordsItsForms) {
  const char* directory = std::getenv(kWriterFolder);
  const char* letter = std::getenv(kWriterLetter);
  ASSERT_TRUE(directory && letter);
  const DataFolder folder(directory);
  // Both writers begin together.
  while (!fs::exists(folder.path("go"))) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const ProgressStore store(folder);
  // Each round has its own key, from alif0 to alif19, so a save that overwrote the other writer's
  // would show as a missing key. The remainder keeps the form between 0 and 5.
  for (int round = 0; round < kRounds; ++round)
    store.recordTraced(std::string(letter) + std::to_string(round), round % 6, 3);
}

TEST_F(ProgressStoreTest, TwoRunsFinishingFormsAtOnceBothKeepThem) {
  const auto writer = [&](const char* letter) {
    // Each run gets its own thread, since runProgram returns only when the program has ended. The
    // letter is copied because the thread may outlast this call.
    return std::async(std::launch::async, [this, letter] {
      return testing_support::runProgram(
          "app_tests", "--gtest_filter=ProgressWriterChild.* --gtest_also_run_disabled_tests",
          std::string(kWriterFolder) + "='" + folder.directory().string() + "' " + kWriterLetter +
              "=" + letter);
    });
  };
  auto first = writer("alif");
  auto second = writer("ba");
  // The writers wait for this file without a time limit, so it must be written before get() waits
  // for them.
  writeText(folder.path("go"), "");
  // Both runs must have ended before the record is loaded, or late forms would seem lost.
  for (auto* run : {&first, &second}) {
    const testing_support::ProgramResult result = run->get();
    EXPECT_EQ(result.exitCode, 0) << result.output;
  }

  const ProgressRecord record = store.load();
  // Two letters with 20 rounds each make 40 keys, each traced in exactly one form.
  for (const char* letter : {"alif", "ba"})
    for (int round = 0; round < kRounds; ++round)
      EXPECT_EQ(record.formsTraced(letter + std::to_string(round)), 1) << letter << round;
}

}  // namespace
