/*
 * Reads files through Assets, both by names resolved under an asset root and by paths taken as
 * given, and checks the bytes or the error that results. The root is process-wide state, so the
 * fixture points it at a temporary folder for each test and puts the former one back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Assets.h"
#include "support/core/Program.h"

using engine::AssetError;
using engine::Assets;
using testing_support::TempDir;

namespace {

// An asset folder of the test's own, the one before it back afterwards.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be taken before the root is replaced, or TearDown would restore the temporary folder.
    before_ = Assets::directory();
    Assets::setDirectory(root.path().string());
  }
  void TearDown() override { Assets::setDirectory(before_); }
  TempDir root;

 private:
  std::string before_;
};

TEST_F(AssetsTest, AnAssetIsReadAsBytesFromUnderTheRoot) {
  std::filesystem::create_directories(root.path() / "content");
  // Eleven bytes with the newline, a zero and 0xff, so that reading as text or stopping at a zero
  // would show. The explicit length keeps the zero in the string.
  const std::string bytes("{\"a\": 1}\n\0\xff", 11);
  if (FILE* f = std::fopen((root.path() / "content/x.json").c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  const Assets::Bytes read = Assets::read("content/x.json");
  EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
  const std::string absolute = (root.path() / "content/x.json").string();
  EXPECT_EQ(Assets::read(absolute), read) << "an absolute path stands for itself";
  EXPECT_EQ(Assets::path("content/x.json"), absolute);
  // The limit is inclusive: 11 bytes pass a limit of 11, while the 100 bytes of big.bin below are
  // refused at 99.
  EXPECT_EQ(Assets::read("content/x.json", bytes.size()), read) << "a file at the limit";
}

TEST_F(AssetsTest, WhatCannotBeReadIsAnErrorNamingThePathAndWhy) {
  std::filesystem::create_directories(root.path() / "folder");
  root.file("big.bin", std::string(100, 'x'));
  const struct {
    const char* path;
    size_t limit;
    AssetError::Reason reason;
    const char* detail;
  } cases[] = {
      {"missing.json", Assets::kNoLimit, AssetError::Reason::Missing, "no such file"},
      {"folder", Assets::kNoLimit, AssetError::Reason::Folder, "it is a folder"},
      {"big.bin", 99, AssetError::Reason::TooLarge, "it is larger than 99 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      Assets::read(c.path, c.limit);
      ADD_FAILURE() << "read";
    } catch (const AssetError& e) {
      EXPECT_EQ(e.reason(), c.reason);
      EXPECT_EQ(e.detail(), c.detail);
      // The message quotes the full path under the root, not the relative one the caller gave.
      EXPECT_EQ(std::string(e.what()),
                "cannot read \"" + (root.path() / c.path).string() + "\": " + c.detail);
    }
  }
}

TEST_F(AssetsTest, AFileTheUserNamedIsReadAsGiven) {
  const auto file = root.file("settings.json", "{}");
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(root.path());
  const Assets::Bytes read = Assets::readFile("settings.json");
  // The working directory belongs to the whole process, so it goes back before the check and
  // before the temporary folder is removed.
  std::filesystem::current_path(here);
  EXPECT_EQ(std::string(read.begin(), read.end()), "{}");
}

// The tests run beside the build's asset folder, as the program does.
TEST(AssetsRootTest, OnADesktopTheRootIsTheFolderBesideTheProgram) {
  // Asks for the platform's own default, which does not depend on a root set by another test.
  EXPECT_EQ(Assets::platformDirectory(), (testing_support::buildDirectory() / "assets").string());
}

}  // namespace
