/*
 * Exercises DataFolder on real files, so reading, replacing, setting aside and locking are judged
 * by what is left on disk. The fixture puts the data folder one level inside a temporary folder.
 * Two tests fork: one child is killed at a chosen stage of a write, the other holds the lock while
 * the parent waits for it. Write stages are seen through a static callback, so a test that sets it
 * in its own process clears it again. The last test changes environment variables of the whole
 * process and puts them back.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/TemporaryFolder.h"

namespace {

using engine::DataFolder;
using State = DataFolder::Contents::State;
namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DataFolderTest : public ::testing::Test {
 protected:
  // Has to stay above folder: members are initialised in declaration order, and folder's path is
  // built from this one.
  engine::TemporaryFolder temporary{"hijaiyah-data-folder-test"};
  DataFolder folder{temporary.path() / "hijaiyah"};
};

TEST_F(DataFolderTest, WritesMakeTheFolderAndReadBackWhole) {
  EXPECT_EQ(folder.read("progress.json").state, State::Missing);
  std::string reason;
  ASSERT_TRUE(folder.write("progress.json", "{\"version\": 1}\n", &reason)) << reason;
  EXPECT_EQ(folder.read("progress.json").bytes, "{\"version\": 1}\n");
  // Shorter than the first text, 6 bytes against 15, so a write over the old bytes that did not
  // cut the file would leave a tail to be read back.
  ASSERT_TRUE(folder.write("progress.json", "second", &reason)) << reason;
  EXPECT_EQ(folder.read("progress.json").bytes, "second");
  // No temporary file is left beside it.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(folder.directory()))
    entries += entry.path().filename() == "progress.json" ? 0 : 1;
  EXPECT_EQ(entries, 0);
}

TEST_F(DataFolderTest, WhatCannotBeReadSaysWhy) {
  // A directory under the file's name exists but cannot be read as a file. The call also makes the
  // data folder itself, which the plain ofstream below needs, since a stream creates no
  // directories.
  fs::create_directories(folder.path("progress.json"));
  DataFolder::Contents folderInPlace = folder.read("progress.json");
  EXPECT_EQ(folderInPlace.state, State::Unreadable);
  EXPECT_NE(folderInPlace.reason.find("is a folder"), std::string::npos) << folderInPlace.reason;

  // One byte over the limit. The unnamed stream closes at the end of the statement, so the bytes
  // are on disk before the read.
  std::ofstream(folder.path("big.json")) << std::string(DataFolder::kMaxFileBytes + 1, 'x');
  EXPECT_EQ(folder.read("big.json").state, State::Unreadable);

  // A write cannot replace a folder, and says so.
  std::string reason;
  EXPECT_FALSE(folder.write("progress.json", "x", &reason));
  EXPECT_FALSE(reason.empty());
}

TEST_F(DataFolderTest, AWriteKilledAtAnyStepLeavesTheLastGoodFile) {
  ASSERT_TRUE(folder.write("progress.json", "good"));
  for (DataFolder::WriteStage stage :
       {DataFolder::WriteStage::TemporaryOpened, DataFolder::WriteStage::TemporaryWritten,
        DataFolder::WriteStage::TemporaryFlushed}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Set after the fork, so only the child has the callback. SIGKILL cannot be caught, so the
      // child gets no chance to tidy up, much as in a sudden stop.
      DataFolder::watchWrites([stage](const fs::path&, DataFolder::WriteStage now) {
        if (now == stage) ::kill(::getpid(), SIGKILL);
      });
      folder.write("progress.json", std::string(100000, 'n'));
      // Reached only if the stage was not reported; the child then exits normally and WIFSIGNALED
      // fails below. _exit also keeps the child from running the teardown of the fixture it shares
      // with the parent.
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "the writer was not stopped at stage " << static_cast<int>(stage);
    EXPECT_EQ(folder.read("progress.json").bytes, "good") << static_cast<int>(stage);
  }
  // The next write goes through, over whatever the killed ones left.
  ASSERT_TRUE(folder.write("progress.json", "better"));
  EXPECT_EQ(fileText(folder.path("progress.json")), "better");
}

TEST_F(DataFolderTest, TheRenameIsTheMomentAFileIsWritten) {
  std::vector<DataFolder::WriteStage> stages;
  DataFolder::watchWrites([&](const fs::path& file, DataFolder::WriteStage stage) {
    EXPECT_EQ(file, folder.path("parents.json"));
    stages.push_back(stage);
    if (stage == DataFolder::WriteStage::TemporaryFlushed) {
      // With the temporary file flushed, the real name still has nothing under it; only the rename
      // puts it there.
      EXPECT_EQ(folder.read("parents.json").state, State::Missing);
    }
  });
  ASSERT_TRUE(folder.write("parents.json", "{}"));
  // The callback holds references to this test's locals, so it is removed before they go.
  DataFolder::watchWrites(nullptr);
  ASSERT_EQ(stages.size(), 4u);
  EXPECT_EQ(stages.back(), DataFolder::WriteStage::Renamed);
}

TEST_F(DataFolderTest, DamagedFilesAreSetAsideUnderNamesOfTheirOwn) {
  std::set<std::string> names;
  for (const char* text : {"first", "second", "third"}) {
    ASSERT_TRUE(folder.write("progress.json", text));
    std::string reason;
    // Three files of the same name are set aside in quick succession, and each needs its own name;
    // the set would swallow a repeat and end below 3.
    const std::string aside = folder.setAside("progress.json", &reason);
    ASSERT_FALSE(aside.empty()) << reason;
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(aside.rfind("progress.json.damaged-", 0), 0u) << aside;
    EXPECT_EQ(fileText(folder.path(aside)), text);
    names.insert(aside);
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(folder.read("progress.json").state, State::Missing);
  std::string reason;
  EXPECT_TRUE(folder.setAside("missing.json", &reason).empty());
  EXPECT_FALSE(reason.empty());
}

TEST_F(DataFolderTest, TheLockKeepsASecondHolderWaiting) {
  // The child sends a byte once it has the lock. Without that, the parent could lock first and the
  // test would prove nothing.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const DataFolder::Lock lock = folder.lock();
    const char held = lock.held() ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    ::usleep(300 * 1000);
    // Written while the lock is still held, so a parent that did not wait would not find it. _exit
    // runs no destructors, so the lock goes with the process.
    folder.write("order", "child");
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  {
    const DataFolder::Lock lock = folder.lock();  // waits for the child to let go
    EXPECT_TRUE(lock.held());
    EXPECT_EQ(folder.read("order").bytes, "child");
  }
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
}

TEST(DataFolderPlatformTest, TheBaseDirectoryRulesPickTheFolder) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may overwrite the text getenv points to; afterwards xdg serves only to
  // tell whether the variable was set.
  const std::string oldXdg = xdg ? xdg : "";
  DataFolder::setAppName("hijaiyah");
  ::setenv("HOME", "/home/child", 1);
  ::setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(DataFolder::platformDirectory(), fs::path("/data/home/hijaiyah"));
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  // A relative XDG_DATA_HOME counts as unset, so the path falls back to .local/share under HOME.
  EXPECT_EQ(DataFolder::platformDirectory(), fs::path("/home/child/.local/share/hijaiyah"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DataFolder::platformDirectory(), fs::path("/home/child/.local/share/hijaiyah"));
  ::unsetenv("HOME");
  EXPECT_TRUE(DataFolder::platformDirectory().empty());
  std::string reason;
  // With neither variable set the directory is empty, and a write into it has to fail with a
  // reason rather than land in the working directory.
  EXPECT_FALSE(DataFolder(DataFolder::platformDirectory()).write("x", "y", &reason));
  EXPECT_NE(reason.find("no home folder"), std::string::npos) << reason;

  ::setenv("HOME", home.c_str(), 1);
  if (xdg) ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
