/*
 * Checks that AtomicFile replaces a file only on a successful commit, and that an abandoned or
 * failed write leaves the old contents and no stray entry in the folder. Failures are real ones
 * from the system: a lowered file size limit, a device that is always full and a folder that does
 * not exist.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/core/AtomicFile.h"
#include "support/core/Program.h"

using engine::AtomicFile;
using testing_support::TempDir;

namespace {

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t entries(const std::filesystem::path& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

// Writes fail past LIMIT bytes a file while it lives, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with an
    // error instead.
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops. The hard one stays, since an unprivileged process could not raise
    // it again.
    const rlimit lower{limit, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    // The limit goes back first, so no write can meet it once the signal has its former handling.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*signal_)(int);
};

TEST(AtomicFileTest, AFileIsWrittenWholeOrNotAtAll) {
  TempDir dir;
  const auto path = dir.path() / "tree.json";
  {
    AtomicFile file(path.string());
    ASSERT_TRUE(file.write("first"));
    EXPECT_FALSE(std::filesystem::exists(path));  // nothing shows until it is whole
    ASSERT_TRUE(file.commit()) << file.error();
  }
  EXPECT_EQ(contents(path), "first");
  {
    AtomicFile file(path.string());
    // The block ends without a commit, so these bytes must never reach the path.
    file.write("abandoned half way");
  }
  EXPECT_EQ(contents(path), "first");
  {
    // Declared before the file, so the limit still holds while the file is destroyed. 4000 bytes
    // against 1000 make the write fail.
    const FileSizeLimit fullDisk(1000);
    AtomicFile file(path.string());
    file.write(std::string(4000, 'x'));
    EXPECT_FALSE(file.commit());
    EXPECT_NE(file.error().find("File too large"), std::string::npos) << file.error();
  }
  EXPECT_EQ(contents(path), "first");
  EXPECT_EQ(entries(dir.path()), 1u);  // no temporary left behind
}

TEST(AtomicFileTest, WhatCannotBeReplacedIsWrittenInPlaceAndItsFailureReported) {
  // On Linux this device opens normally but refuses each write for want of space, so the stream is
  // good and the failure shows at the commit.
  AtomicFile device("/dev/full");
  ASSERT_TRUE(device.stream()) << device.error();
  device.write("lost");
  EXPECT_FALSE(device.commit());
  EXPECT_NE(device.error().find("No space left on device"), std::string::npos) << device.error();

  TempDir dir;
  // The parent folders are missing and are not created, so opening fails and each later call fails
  // too, with the reason still there to read.
  AtomicFile nowhere((dir.path() / "no" / "folder" / "f").string());
  EXPECT_FALSE(nowhere.stream());
  EXPECT_FALSE(nowhere.write("x"));
  EXPECT_FALSE(nowhere.commit());
  EXPECT_NE(nowhere.error().find("No such file or directory"), std::string::npos);
}

}  // namespace
