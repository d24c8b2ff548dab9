/*
 * Runs the report receiver as a child process on a temporary database and checks over HTTP what it
 * stores, refuses and lists. Forms built by reportOf go out through Receiver::post, and
 * Receiver::list reads them back as JSON. The later tests let a running player's collector, and
 * then the whole program, do the posting instead. A Receiver is usable once listening() is true,
 * so the tests assert that before the first request.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "DiagFixture.h"
#include "app/diag/ErrorLogCollector.h"
#include "engine/net/WebForm.h"
#include "support/core/ChildProcess.h"
#include "support/core/Program.h"

using testing::HasSubstr;
using testing::StartsWith;
using testing_support::ChildProcess;
using testing_support::TempDir;

namespace {

constexpr const char* kReportPath = "/ErrorLogCollector/error_collector.php";
constexpr const char* kFormType = "application/x-www-form-urlencoded";
// The order matters: reportOf pairs names with values by position, so index 4 is error_type
// wherever a test replaces a single value.
const std::vector<std::string> kFieldNames = {"bundle_id",     "device_type", "url",
                                              "object_caller", "error_type",  "error_text"};

// The receiver as a program of its own, on a port of the system's choosing.
class Receiver {
 public:
  // Port 0 lets the system choose, so the first line of output is where the real port is learnt. A
  // missing or different line leaves port_ at 0 and listening() false.
  explicit Receiver(const std::filesystem::path& database)
      : process_("hijaiyah-report-receiver", {"--port", "0", "--db", database.string()}) {
    const auto line = process_.readLine();
    const std::string prefix = "Listening on http://127.0.0.1:";
    // rfind with position 0 is a starts-with test. What follows the prefix is parsed as the port,
    // so a line ending in ":54321" gives 54321.
    if (line && line->rfind(prefix, 0) == 0) port_ = std::stoi(line->substr(prefix.size()));
  }

  bool listening() const { return port_ > 0; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  httplib::Client client() const {
    httplib::Client client("127.0.0.1", port_);
    // Each call makes its own client without keep-alive, so no idle connection to the receiver is
    // left open between requests.
    client.set_keep_alive(false);
    return client;
  }

  // Returns the HTTP status, or -1 when no response came at all; in that case the answer string
  // keeps what it held before.
  int post(const std::string& body, const std::string& type = kFormType,
           std::string* answer = nullptr) const {
    const auto result = client().Post(kReportPath, body, type);
    if (!result) return -1;
    if (answer) *answer = result->body;
    return result->status;
  }
  // Gives a null JSON value when there is no response or the status is not 200, so a caller that
  // expects a count or reports fails its check. The ordered type keeps the keys as the receiver
  // wrote them.
  nlohmann::ordered_json list(const std::string& query = "") const {
    const auto result = client().Get(std::string("/reports") + query);
    if (!result || result->status != 200) return nullptr;
    return nlohmann::ordered_json::parse(result->body);
  }
  ChildProcess& process() { return process_; }

 private:
  ChildProcess process_;
  int port_ = 0;
};

// Needs at least as many values as kFieldNames has entries, in the same order; the loop indexes
// both lists together.
engine::WebForm reportOf(const std::vector<std::string>& values) {
  engine::WebForm form;
  for (size_t i = 0; i < kFieldNames.size(); ++i) form.add(kFieldNames[i], values[i]);
  return form;
}

const std::vector<std::string> kPlain = {"org.x_1.0_PC", "Phone 1", "org.x", "Caller", "X", "S"};

class ReportReceiverTest : public testing::Test {
 protected:
  void SetUp() override {
    receiver = std::make_unique<Receiver>(database);
    ASSERT_TRUE(receiver->listening());
  }

  // Declaration order counts here: the database path is built from dir, and the receiver, declared
  // last, is destroyed first, before its folder object.
  TempDir dir;
  std::filesystem::path database = dir.path() / "reports.db";
  std::unique_ptr<Receiver> receiver;
};

TEST_F(ReportReceiverTest, StoresAReportExactlyAsItWasSent) {
  std::string trace;
  // Grows the trace just past 100 KiB, well under the 262144-byte cap, with quotes, tabs, newlines
  // and the characters that URL encoding gives a meaning to.
  for (int line = 0; trace.size() < 100 * 1024; ++line)
    trace += "  at Frame" + std::to_string(line) + " (file \"a b\".cpp:" + std::to_string(line) +
             ")\t% & = + ;\n";
  // The other values carry quotes, a query string, Arabic text and a piece of SQL; each must come
  // back byte for byte rather than be interpreted on the way.
  const std::vector<std::string> values = {"org.hijaiyah.app_1.0.0_ANDROID", "Pixel \"7\" O'Brien",
                                           "https://x.example/a?b=1&c=2",    "خطأ في الحروف",
                                           "'); DROP TABLE reports; --",     trace};
  std::string answer;
  ASSERT_EQ(receiver->post(reportOf(values).encoded(), kFormType, &answer), 200) << answer;
  ASSERT_EQ(receiver->post(reportOf(kPlain).encoded()), 200);

  const nlohmann::ordered_json listed = receiver->list();
  ASSERT_EQ(listed["count"], 2);
  ASSERT_EQ(listed["reports"].size(), 2u);
  const nlohmann::ordered_json& older = listed["reports"][1];  // newest first
  for (size_t i = 0; i < kFieldNames.size(); ++i)
    EXPECT_EQ(older[kFieldNames[i]], values[i]) << kFieldNames[i];
  EXPECT_EQ(listed["reports"][0]["error_type"], "X");
  // Ids grow with arrival, so the report listed first has the larger one.
  EXPECT_GT(listed["reports"][0]["id"], older["id"]);
  EXPECT_THAT(older["received_at"].get<std::string>(),
              testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+Z"));
}

TEST_F(ReportReceiverTest, RefusesABadFormAndStoresNothing) {
  const std::string good = reportOf(kPlain).encoded();
  struct Case {
    const char* what;
    std::string body;
    std::string type;
    int status;
    std::string answer;
  };
  // Apart from the empty body and the JSON one, a case breaks a single rule. The sizes sit one
  // byte past a cap: 257 against 256, and 256 * 1024 + 1 against 262144. In the UTF-8 case \xC3
  // opens a two-byte character that \x28 cannot continue. An empty expected answer matches any
  // text, so the last case checks just the status.
  const std::vector<Case> cases = {
      {"a field missing", "bundle_id=a&device_type=b&url=c&object_caller=d&error_type=e", kFormType,
       400, "field error_text is missing"},
      {"an empty body", "", kFormType, 400, "field bundle_id is missing"},
      {"a field twice", good + "&url=again", kFormType, 400, "field url appears more than once"},
      {"a field over its cap", reportOf({std::string(257, 'b'), "d", "u", "o", "t", "x"}).encoded(),
       kFormType, 400, "field bundle_id is longer than 256 bytes"},
      {"the trace over its cap",
       reportOf({"b", "d", "u", "o", "t", std::string(256 * 1024 + 1, 'x')}).encoded(), kFormType,
       400, "field error_text is longer than 262144 bytes"},
      {"a broken escape", good + "&x=%G1", kFormType, 400, "not URL-encoded"},
      {"a pair without a value", good + "&loose", kFormType, 400, "not URL-encoded"},
      {"text that is not UTF-8", reportOf({"b", "d", "u", "o", "\xC3\x28", "x"}).encoded(),
       kFormType, 400, "field error_type is not UTF-8 text"},
      {"not a form", R"({"bundle_id": "a"})", "application/json", 415, "x-www-form-urlencoded"},
      {"a body over the limit", good + "&pad=" + std::string(1024 * 1024, 'p'), kFormType, 413, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string answer;
    EXPECT_EQ(receiver->post(c.body, c.type, &answer), c.status);
    EXPECT_THAT(answer, HasSubstr(c.answer));
  }
  // One count after the loop covers the whole table, since a single form stored by mistake would
  // make it nonzero.
  EXPECT_EQ(receiver->list()["count"], 0);
  // Fields it does not know are no reason to refuse a report.
  EXPECT_EQ(receiver->post(good + "&extra=1"), 200);
  EXPECT_EQ(receiver->list()["count"], 1);
}

TEST_F(ReportReceiverTest, ListsTheNewestReportsUpToALimit) {
  for (const char* type : {"first", "second", "third"}) {
    std::vector<std::string> values = kPlain;
    // Index 4 is error_type, which marks the three otherwise equal reports by their order of
    // arrival.
    values[4] = type;
    ASSERT_EQ(receiver->post(reportOf(values).encoded()), 200);
  }
  const nlohmann::ordered_json two = receiver->list("?limit=2");
  ASSERT_EQ(two["reports"].size(), 2u);
  EXPECT_EQ(two["reports"][0]["error_type"], "third");
  EXPECT_EQ(two["reports"][1]["error_type"], "second");
  // The count covers what is stored, not what is listed: 3 here beside the two reports that the
  // limit lets through.
  EXPECT_EQ(two["count"], 3);
  // Besides values out of range and a word, "2x" is refused although it starts with a number, so
  // the whole value has to be numeric.
  for (const char* bad : {"?limit=0", "?limit=501", "?limit=dua", "?limit=2x"}) {
    const auto result = receiver->client().Get(std::string("/reports") + bad);
    ASSERT_TRUE(result) << bad;
    EXPECT_EQ(result->status, 400) << bad;
  }
}

TEST_F(ReportReceiverTest, ReportsOutliveTheReceiverAndItStopsCleanlyOnSigterm) {
  ASSERT_EQ(receiver->post(reportOf(kPlain).encoded()), 200);
  // The first receiver is stopped before a second opens the same database, so the report counted
  // below can come from nowhere but the file.
  EXPECT_EQ(receiver->process().stop(), 0);
  receiver = std::make_unique<Receiver>(database);
  ASSERT_TRUE(receiver->listening());
  EXPECT_EQ(receiver->list()["count"], 1);
}

TEST(ReportReceiverProgramTest, BadArgumentsStopWithAClearMessage) {
  TempDir dir;
  const std::string missingFolder = (dir.path() / "no" / "such" / "r.db").string();
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  };
  // Status 2 stands for a bad command line, 1 for a database that cannot be opened and 0 for the
  // help text. The quotes keep a leading space or an empty value as one argument; a space or a
  // plus sign before the digits is refused, although common number parsers accept both.
  const std::vector<Case> cases = {
      {"--port abc", 2, "--port takes a number from 0 to 65535, not \"abc\""},
      {"--port 70000", 2, "--port takes a number"},
      {"--port ' 80'", 2, "--port takes a number from 0 to 65535, not \" 80\""},
      {"--port +80", 2, "--port takes a number"},
      {"--port ''", 2, "--port takes a number"},
      {"--db", 2, "--db needs a value"},
      {"--fly", 2, "unknown option \"--fly\""},
      {"--port 0 --db '" + missingFolder + "'", 1, "cannot open the database"},
      {"--help", 0, "usage: hijaiyah-report-receiver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto result = testing_support::runProgram("hijaiyah-report-receiver", c.arguments);
    EXPECT_EQ(result.exitCode, c.status) << result.output;
    EXPECT_THAT(result.output, HasSubstr(c.message));
  }
}

// The collector of a running player posts to the receiver, which keeps it.
class CollectorToReceiverTest : public diag_testing::DiagFixture {};

TEST_F(CollectorToReceiverTest, ALoggedErrorArrivesWithItsSixFields) {
  TempDir dir;
  Receiver receiver(dir.path() / "reports.db");
  ASSERT_TRUE(receiver.listening());
  setReportEndpoints(receiver.base(), "");
  play();
  engine::Log::write(engine::LogType::Error, "X", "S");
  // The post travels while the player steps, so frames are run until the collector logs its
  // result; reading the list earlier could find it empty.
  ASSERT_TRUE(stepUntil([&] { return log.count("Error Collected!") == 1; }));
  player.reset();  // lets go of its connection before the receiver stops

  const nlohmann::ordered_json listed = receiver.list();
  ASSERT_EQ(listed["count"], 1);
  const nlohmann::ordered_json& report = listed["reports"][0];
  std::vector<std::string> keys;
  // Collects the keys in the order received, which the ordered JSON type preserves; the plain one
  // would sort them by name and defeat the check below.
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
  Receiver receiver(dir.path() / "reports.db");
  ASSERT_TRUE(receiver.listening());
  setReportEndpoints(receiver.base(), "");
  play();
  // The page is 6 + 40960 + 7 = 40973 bytes, well over the 16384 that error_type may hold.
  const std::string page = "<html>" + std::string(40 * 1024, 'x') + "</html>";
  engine::Log::write(engine::LogType::Error, page, "trace \xff\xfe end");
  ASSERT_TRUE(stepUntil([&] { return log.count("Error Collected!") == 1; }));
  player.reset();

  const nlohmann::ordered_json listed = receiver.list();
  ASSERT_EQ(listed["count"], 1);
  const std::string type = listed["reports"][0]["error_type"];
  // The cap is filled exactly: 16378 bytes of the page and the 6-byte mark make 16384.
  EXPECT_EQ(type.size(), 16u * 1024);
  EXPECT_EQ(type.substr(0, 6), "<html>");
  EXPECT_EQ(type.substr(type.size() - 6), " [cut]");
  EXPECT_EQ(listed["reports"][0]["error_text"], "trace \uFFFD\uFFFD end");
}

TEST(ProgramToReceiverTest, TheProgramReportsItsOwnErrorsToTheReceiver) {
  TempDir dir;
  Receiver receiver(dir.path() / "reports.db");
  ASSERT_TRUE(receiver.listening());
  // Without its content the lesson cannot start: an error the app logs, and
  // reports once the collector listens, on the second load.
  const auto script = dir.file("error.txt", "wait 0.5\nload ReadingLesson\nwait 2\n");
  // The assets folder named here does not exist in the temporary folder, which is what makes the
  // lesson fail, and the primary report address is the receiver started above.
  const auto result = testing_support::runProgram(
      "hijaiyah", "--headless --realtime --scene ReadingLesson --script '" + script.string() + "'",
      "HIJAIYAH_ASSETS='" + (dir.path() / "missing").string() +
          "' HIJAIYAH_ERROR_PRIMARY=" + receiver.base());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("info: Error Collected!"));

  // Other errors may be listed beside the expected one, so the loop looks for at least one match
  // in any position while checking the bundle id of each report. An empty list leaves this false
  // and fails the test.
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
