#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReceiverFixture.h"
#include "app/diag/DiagFixture.h"

using receiver_testing::Receiver;
using testing::HasSubstr;
using testing::StartsWith;
using testing_support::TempDir;

namespace {

// The collector of a running player posts to the receiver, which keeps it.
class CollectorToReceiverTest : public diag_testing::DiagFixture {};

TEST_F(CollectorToReceiverTest, ALoggedErrorArrivesWithItsSixFields) {
  TempDir dir;
  Receiver receiver((dir.path() / "reports.db").string());
  ASSERT_TRUE(receiver.listening());
  setReportEndpoints(receiver.base(), "");
  play();
  engine::Log::write(engine::LogType::Error, "X", "S");
  ASSERT_TRUE(stepUntil([&] { return log.count("Error Collected!") == 1; }));
  player.reset();  // lets go of its connection before the receiver stops

  const nlohmann::ordered_json listed = receiver.list();
  ASSERT_EQ(listed["count"], 1);
  const nlohmann::ordered_json& report = listed["reports"][0];
  std::vector<std::string> keys;
  for (const auto& [key, value] : report.items()) keys.push_back(key);
  EXPECT_THAT(keys, testing::ElementsAre("id", "received_at", "bundle_id", "device_type", "url",
                                         "object_caller", "error_type", "error_text"));
  EXPECT_EQ(report["bundle_id"], "org.hijaiyah.test_2.3.4_PC");
  EXPECT_EQ(report["device_type"], kDeviceModel);
  EXPECT_EQ(report["url"], kIdentifier);
  EXPECT_EQ(report["object_caller"], "Error Log Collector");
  EXPECT_EQ(report["error_type"], "X");
  EXPECT_EQ(report["error_text"], "S");
}

// A line too long for the receiver, or not UTF-8 (a server's error page logged
// as it came), still arrives: cut to the field's cap, its bad bytes replaced.
TEST_F(CollectorToReceiverTest, AnOverlongOrGarbledErrorArrivesFitted) {
  TempDir dir;
  Receiver receiver((dir.path() / "reports.db").string());
  ASSERT_TRUE(receiver.listening());
  setReportEndpoints(receiver.base(), "");
  play();
  const std::string page = "<html>" + std::string(40 * 1024, 'x') + "</html>";
  engine::Log::write(engine::LogType::Error, page, "trace \xff\xfe end");
  ASSERT_TRUE(stepUntil([&] { return log.count("Error Collected!") == 1; }));
  player.reset();

  const nlohmann::ordered_json listed = receiver.list();
  ASSERT_EQ(listed["count"], 1);
  const std::string type = listed["reports"][0]["error_type"];
  EXPECT_EQ(type.size(), 16u * 1024);
  EXPECT_EQ(type.substr(0, 6), "<html>");
  EXPECT_EQ(type.substr(type.size() - 6), " [cut]");
  EXPECT_EQ(listed["reports"][0]["error_text"], "trace \uFFFD\uFFFD end");
}

TEST(ProgramToReceiverTest, TheProgramReportsItsOwnErrorsToTheReceiver) {
  TempDir dir;
  Receiver receiver((dir.path() / "reports.db").string());
  ASSERT_TRUE(receiver.listening());
  // Without its content the lesson cannot start: an error the app logs, and
  // reports once the collector listens, on the second load.
  const auto script = dir.file("error.txt", "wait 0.5\nload ReadingLesson\nwait 2\n");
  const auto result = testing_support::runProgram(
      "hijaiyah", "--headless --realtime --scene ReadingLesson --script '" + script.string() + "'",
      "HIJAIYAH_ASSETS='" + (dir.path() / "missing").string() +
          "' HIJAIYAH_ERROR_PRIMARY=" + receiver.base());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("info: Error Collected!"));

  bool lessonReported = false;
  const nlohmann::ordered_json listed = receiver.list();
  for (const auto& report : listed["reports"]) {
    EXPECT_THAT(report["bundle_id"].get<std::string>(), StartsWith("org.hijaiyah.app_"));
    lessonReported |= report["error_type"].get<std::string>().rfind(
                          "The reading lesson cannot start: the letter table", 0) == 0;
  }
  EXPECT_TRUE(lessonReported) << result.output;
}

}  // namespace
