#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

// A line the log file cannot take (a full disk) is not lost in silence.
TEST(LogFileTest, ALogFileThatFillsUpIsGivenUpAndSaysSo) {
  ASSERT_TRUE(engine::Log::setFile("/dev/full"));
  testing::internal::CaptureStderr();
  engine::Log::info("a line for a full disk");
  engine::Log::info("and another");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(engine::Log::fileFailed());
  EXPECT_NE(said.find("error: the log file \"/dev/full\" cannot be written (No space left on "
                      "device); from here on the log goes to standard error only"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("info: and another"), std::string::npos);
  engine::Log::setFile("");
  EXPECT_FALSE(engine::Log::fileFailed());
}

}  // namespace
