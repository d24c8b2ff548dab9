/*
 * Tests the receiver as a running program, over real connections and on both stores: what it
 * stores, what it refuses, how it pages its list, and how it behaves under load, limits and
 * restarts. Each fixture test begins with a receiver on an empty database; calling start() again
 * replaces the program but keeps the database, so a test can change options or check what
 * survived. Ordinary posts go through httplib, while broken or unfinished requests use a raw
 * connection. A last test runs the program with bad arguments and reads its exit code and message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ReceiverFixture.h"
#include "tools/common/LoopbackConnection.h"
#include "tools/report-receiver/ReportStore.h"

using receiver_testing::kFieldNames;
using receiver_testing::kFormType;
using receiver_testing::kPlain;
using receiver_testing::kReportPath;
using receiver_testing::Receiver;
using receiver_testing::reportOf;
using receiver_testing::StoreTest;
using testing::HasSubstr;
using testing_support::TempDir;

namespace {

class ReportReceiverTest : public StoreTest {
 protected:
  void SetUp() override { start(); }
  // Can be called again within a test. The old receiver is let go before the new one opens the
  // same database.
  void start(std::vector<std::string> extra = {}) {
    receiver.reset();
    // The place is chosen once and then kept. On PostgreSQL each call of database() creates a new
    // database, so asking again would lose the reports stored before a restart.
    if (location.empty()) location = database();
    receiver = std::make_unique<Receiver>(location, std::move(extra));
    ASSERT_TRUE(receiver->listening()) << testing::PrintToString(receiver->linesBefore());
  }
  // A raw request with HEAD as its header lines and BODY after them.
  int rawStatus(const std::string& head, const std::string& body = "") {
    // HEAD must end each of its lines with CRLF, as the CRLF added here is the blank line that
    // closes the headers. An HTTP client would write its own correct framing, so wrong lengths
    // need a raw connection.
    LoopbackConnection connection(receiver->port());
    connection.send("POST " + std::string(kReportPath) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + head +
                    "\r\n" + body);
    return LoopbackConnection::status(connection.answer());
  }

  std::string location;
  std::unique_ptr<Receiver> receiver;
};

TEST_P(ReportReceiverTest, StoresAReportExactlyAsItWasSent) {
  std::string trace;
  // About 100 KiB, below the 256 KiB cap of error_text, full of characters that form encoding has
  // to escape: tab, newline, %, &, = and +.
  for (int line = 0; trace.size() < 100 * 1024; ++line)
    trace += "  at Frame" + std::to_string(line) + " (file \"a b\".cpp:" + std::to_string(line) +
             ")\t% & = + ;\n";
  // Quotes, Arabic letters and a piece of SQL must come back unchanged, which shows they are
  // treated as data at every step.
  const std::vector<std::string> values = {"org.hijaiyah.app_1.0.0_ANDROID", "Pixel \"7\" O'Brien",
                                           "https://x.example/a?b=1&c=2",    "خطأ في الحروف",
                                           "'); DROP TABLE reports; --",     trace};
  std::string answer;
  ASSERT_EQ(receiver->post(reportOf(values).encoded(), kFormType, &answer), 200) << answer;
  ASSERT_EQ(receiver->post(reportOf(kPlain).encoded()), 200);
  // PostgreSQL text holds no U+0000: both stores keep it as U+2400.
  ASSERT_EQ(receiver->post(reportOf({"b", "d", "u", "o", std::string("a\0b", 3), "x"}).encoded()),
            200);

  const nlohmann::ordered_json listed = receiver->list();
  ASSERT_EQ(listed["count"], 3);
  ASSERT_EQ(listed["reports"].size(), 3u);
  const nlohmann::ordered_json& oldest = listed["reports"][2];  // newest first
  for (size_t i = 0; i < kFieldNames.size(); ++i)
    EXPECT_EQ(oldest[kFieldNames[i]], values[i]) << kFieldNames[i];
  EXPECT_EQ(listed["reports"][1]["error_type"], "X");
  EXPECT_EQ(listed["reports"][0]["error_type"], "a\u2400b");
  // Ids grow in the order of arrival, which paging with "before" relies on.
  EXPECT_GT(listed["reports"][1]["id"], oldest["id"]);
  EXPECT_THAT(oldest["received_at"].get<std::string>(),
              testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+Z"));
}

TEST_P(ReportReceiverTest, RefusesABadFormAndStoresNothing) {
  // A valid form that most cases below spoil in one way, so that the refusal can have only that
  // one cause.
  const std::string good = reportOf(kPlain).encoded();
  struct Case {
    const char* what;
    std::string body;
    std::string type;
    int status;
    std::string answer;
  };
  // The caps are tried one byte over: 257 against 256, and 262145 against 262144. The padding
  // alone is 1048576 bytes, so with the good fields before it the body exceeds the limit. In the
  // UTF-8 case 0xC3 announces a second byte that 0x28 cannot be.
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
      {"a body over the limit", good + "&pad=" + std::string(1024 * 1024, 'p'), kFormType, 413,
       "at most 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string answer;
    EXPECT_EQ(receiver->post(c.body, c.type, &answer), c.status);
    EXPECT_THAT(answer, HasSubstr(c.answer));
  }
  // One check after all the cases is enough: a single refused form that was stored would make the
  // count differ from 0.
  EXPECT_EQ(receiver->list()["count"], 0);
  // Fields it does not know are no reason to refuse a report, and media types
  // are read in any letter case.
  EXPECT_EQ(receiver->post(good + "&extra=1"), 200);
  EXPECT_EQ(receiver->post(good, "Application/X-WWW-Form-URLEncoded; Charset=UTF-8"), 200);
  EXPECT_EQ(receiver->list()["count"], 2);
}

// Framing that cannot be read is a bad request, said at once: not "too long",
// and not after waiting for a body that never comes.
TEST_P(ReportReceiverTest, ABodyThatCannotBeFramedIsABadRequest) {
  // All six fields are present, so only the framing can be at fault; the last line of the test
  // sends the same form with its true length and gets 200.
  const std::string form =
      "bundle_id=a&device_type=b&url=c&object_caller=d&error_type=e&error_text=f";
  const std::string type = "Content-Type: application/x-www-form-urlencoded\r\n";
  struct Case {
    const char* what;
    std::string head;
    std::string body;
  };
  // The length 2^64-1 is the largest an unsigned 64-bit number holds, so it parses but can never
  // be met. A sign in a length or chunk size must be refused, although common number parsers
  // accept one. The two codings have a correct length but a body that is not compressed.
  const std::vector<Case> cases = {
      {"a negative length", type + "Content-Length: -1\r\n", form},
      {"a length in exponent form", type + "Content-Length: 1e20\r\n", form},
      {"a length of 2^64-1", type + "Content-Length: 18446744073709551615\r\n", form},
      {"a chunk size of zz", type + "Transfer-Encoding: chunked\r\n",
       "zz\r\n" + form + "\r\n0\r\n\r\n"},
      {"a chunk size of -5", type + "Transfer-Encoding: chunked\r\n",
       "-5\r\n" + form + "\r\n0\r\n\r\n"},
      {"a bogus gzip coding",
       type + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(form.size()) + "\r\n",
       form},
      {"a bogus br coding",
       type + "Content-Encoding: br\r\nContent-Length: " + std::to_string(form.size()) + "\r\n",
       form},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rawStatus(c.head, c.body), 400);
  }
  EXPECT_EQ(receiver->list()["count"], 0);
  EXPECT_EQ(rawStatus(type + "Content-Length: " + std::to_string(form.size()) + "\r\n", form), 200);
}

TEST_P(ReportReceiverTest, ListsTheNewestReportsAPageAtATime) {
  for (const char* type : {"first", "second", "third"}) {
    std::vector<std::string> values = kPlain;
    // Index 4 is error_type, which tells the three reports apart in the list.
    values[4] = type;
    ASSERT_EQ(receiver->post(reportOf(values).encoded()), 200);
  }
  const nlohmann::ordered_json two = receiver->list("?limit=2");
  ASSERT_EQ(two["reports"].size(), 2u);
  EXPECT_EQ(two["reports"][0]["error_type"], "third");
  EXPECT_EQ(two["reports"][1]["error_type"], "second");
  EXPECT_EQ(two["count"], 3);
  // "next" of one page is handed back as "before" of the following one. With three reports and a
  // limit of 2, the first page holds third and second, the second page only first. A page with
  // nothing after it has no "next".
  const nlohmann::ordered_json rest =
      receiver->list("?limit=2&before=" + std::to_string(two["next"].get<int64_t>()));
  ASSERT_EQ(rest["reports"].size(), 1u);
  EXPECT_EQ(rest["reports"][0]["error_type"], "first");
  EXPECT_FALSE(rest.contains("next"));
  // The value 501 is one above the limit of 500 that the next test uses. "2x" begins with a valid
  // number, so the whole value has to be read, not just its start.
  for (const char* bad :
       {"?limit=0", "?limit=501", "?limit=dua", "?limit=2x", "?before=-3", "?group=nothex"}) {
    const auto result = receiver->client().Get(std::string("/reports") + bad);
    ASSERT_TRUE(result) << bad;
    EXPECT_EQ(result->status, 400) << bad;
  }
}

// Fifty reports of 256 KiB would be a 13 MB answer: pages hold 1 MiB of text.
TEST_P(ReportReceiverTest, AListOfHugeReportsComesInPagesOfABoundedSize) {
  // Twelve reports of nearly 256 KiB come to about 3 MiB, so they cannot fit on one page even
  // though the limit of 500 would allow it.
  constexpr int kReports = 12;
  for (int i = 0; i < kReports; ++i)
    ASSERT_EQ(receiver->post(reportOf({"b", "d", "u", "o", "big " + std::to_string(i),
                                       std::string(256 * 1024 - 8, 'x')})
                                 .encoded()),
              200);
  std::set<std::string> seen;
  std::string query = "?limit=500";
  // Each page should bring at least one report, so twelve rounds are enough, and a "next" that
  // never moved on could not loop forever.
  for (int page = 0; page < kReports; ++page) {
    const auto result = receiver->client().Get("/reports" + query);
    ASSERT_TRUE(result && result->status == 200);
    // 1 MiB of text is 1024 KiB, which leaves 76 KiB for the JSON around it.
    EXPECT_LT(result->body.size(), size_t{1100} * 1024);
    const auto listed = nlohmann::ordered_json::parse(result->body);
    for (const auto& report : listed["reports"]) seen.insert(report["error_type"]);
    if (!listed.contains("next")) break;
    query = "?limit=500&before=" + std::to_string(listed["next"].get<int64_t>());
  }
  // The types run from "big 0" to "big 11", so twelve different ones mean that no report was lost
  // between two pages.
  EXPECT_EQ(seen.size(), static_cast<size_t>(kReports));
}

TEST_P(ReportReceiverTest, ReportsOutliveTheReceiverAndItStopsCleanlyOnSigterm) {
  ASSERT_EQ(receiver->post(reportOf(kPlain).encoded()), 200);
  // An exit code of 0 means the program ended by itself in good order and was not killed by the
  // signal.
  EXPECT_EQ(receiver->process().stop(), 0);
  start();
  EXPECT_EQ(receiver->list()["count"], 1);
}

TEST_P(ReportReceiverTest, ASecondReceiverOnTheSamePortRefusesToStart) {
  // The second receiver gets a database of its own, which leaves the shared port as the only
  // reason to refuse.
  TempDir other;
  const auto result = testing_support::runProgram(
      "hijaiyah-report-receiver", "--port " + std::to_string(receiver->port()) + " --database '" +
                                      (other.path() / "other.db").string() + "'");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.output, HasSubstr("the port is in use by another program"));
  // The failed start must not have disturbed the first receiver.
  EXPECT_EQ(receiver->post(reportOf(kPlain).encoded()), 200);
  EXPECT_EQ(receiver->list()["count"], 1);
}

// One phone's collector keeps its connection: every post on it is answered on it.
TEST_P(ReportReceiverTest, PostsOnAKeptAliveConnectionAreAnsweredOneAfterAnother) {
  // The fixture's post() makes a new client without keep-alive each time, so this test needs one
  // client of its own for all fifty posts.
  httplib::Client client("127.0.0.1", receiver->port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  for (int i = 0; i < 50; ++i) {
    const auto result = client.Post(kReportPath, reportOf(kPlain).encoded(), kFormType);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
  }
  EXPECT_EQ(receiver->list()["count"], 50);
}

// A hundred clients that never finish their request, from other addresses,
// hold no thread: a post is still answered.
TEST_P(ReportReceiverTest, SlowAndIdleConnectionsDoNotStarveAPost) {
  std::vector<std::unique_ptr<LoopbackConnection>> slow;
  for (int i = 0; i < 100; ++i) {
    const std::string source = "127.0.0." + std::to_string(2 + i % 4);
    slow.push_back(std::make_unique<LoopbackConnection>(receiver->port(), source));
    ASSERT_TRUE(slow.back()->connected());
    if (i % 2 == 0)  // half send a first header line, half nothing at all
      slow.back()->send("POST " + std::string(kReportPath) + " HTTP/1.1\r\nHost: x\r\n");
  }
  EXPECT_EQ(receiver->post(reportOf(kPlain).encoded()), 200);
  EXPECT_EQ(receiver->list()["count"], 1);
}

TEST_P(ReportReceiverTest, OneAddressHoldsNoMoreThanItsShareOfConnections) {
  start({"--per-address", "8"});
  std::vector<std::unique_ptr<LoopbackConnection>> held;
  for (int i = 0; i < 8; ++i)
    held.push_back(std::make_unique<LoopbackConnection>(receiver->port(), "127.0.0.9"));
  // A connect can succeed while the connection still waits in the system's queue. The pause gives
  // the receiver time to accept and count all eight before the ninth arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // all accepted
  LoopbackConnection ninth(receiver->port(), "127.0.0.9");
  ninth.send("GET /reports HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(LoopbackConnection::status(ninth.answer(std::chrono::seconds(5))),
            0);                                                // closed unanswered
  EXPECT_EQ(receiver->post(reportOf(kPlain).encoded()), 200);  // another address is served
}

TEST_P(ReportReceiverTest, ADeviceOverItsRateIsToldWhenToComeBack) {
  // Three posts may come at once, then one every two seconds: at 0.5 a second the next is due
  // after 1 / 0.5 = 2 seconds, the Retry-After expected below.
  start({"--burst", "3", "--rate", "0.5"});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(receiver->post(reportOf(kPlain).encoded()), 200);
  const auto refused = receiver->client().Post(kReportPath, reportOf(kPlain).encoded(), kFormType);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  EXPECT_EQ(refused->get_header_value("Retry-After"), "2");
  std::vector<std::string> other = kPlain;
  // Only the bundle id differs; the address and device type stay the same, so the limit cannot be
  // counted by those alone.
  other[0] = "org.x_1.0_ANDROID";  // another device
  EXPECT_EQ(receiver->post(reportOf(other).encoded()), 200);
  // Three from the first device and one from the other; the refused post is not stored.
  EXPECT_EQ(receiver->list()["count"], 4);
}

TEST_P(ReportReceiverTest, ReportsOlderThanTheRetentionAreDeletedAtStart) {
  // The test writes to the database itself, so the receiver is stopped first. The inner block
  // closes the store again before start() opens the database.
  receiver.reset();
  {
    const auto store = ReportStore::open(location);
    ReportForm form;
    for (size_t i = 0; i < form.values.size(); ++i) form.values[i] = kPlain[i];
    // The arrival times are set by hand: 2001 is far beyond the 30 days, two days ago is well
    // within them. One report is deleted and one stays.
    store->addAll({{form, "2001-02-03T04:05:06.000Z"}, {form, ReportStore::daysAgo(2)}});
  }
  start({"--keep-days", "30"});
  EXPECT_THAT(receiver->linesBefore(), testing::Contains("deleted 1 reports older than 30 days"));
  EXPECT_EQ(receiver->list()["count"], 1);
}

// SIGTERM in the middle of a load: every post that was answered is stored.
TEST_P(ReportReceiverTest, EveryAnsweredPostIsStoredWhenStoppedMidLoad) {
  // All eight threads post as the same device, so a rate limit would refuse most of the load; 0
  // turns it off.
  start({"--rate", "0"});
  std::atomic<bool> stopping = false;
  std::atomic<int> answered = 0;
  std::vector<std::thread> posters;
  for (int t = 0; t < 8; ++t)
    posters.emplace_back([&] {
      httplib::Client client("127.0.0.1", receiver->port());
      while (!stopping) {
        const auto result = client.Post(kReportPath, reportOf(kPlain).encoded(), kFormType);
        // Counted only once the 200 has reached the client, because that answer is the promise
        // being tested.
        if (result && result->status == 200) ++answered;
      }
    });
  while (answered < 500) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The posters are still sending here. Setting the flag before the stop would let the load die
  // down first and miss the moment this test is about.
  EXPECT_EQ(receiver->process().stop(), 0);
  stopping = true;
  // The threads use the fixture's receiver, so they must end before start() replaces it.
  for (std::thread& poster : posters) poster.join();
  start();
  // There may be more reports than answers: a post can be stored just as the connection closes,
  // before its answer arrives. Fewer would mean a lost report.
  EXPECT_GE(receiver->list()["count"].get<int>(), answered.load());
}

INSTANTIATE_TEST_SUITE_P(Stores, ReportReceiverTest,
                         testing::Values(receiver_testing::Store::Sqlite,
                                         receiver_testing::Store::Postgres),
                         receiver_testing::storeName);

TEST(ReportReceiverProgramTest, BadArgumentsStopWithAClearMessage) {
  TempDir dir;
  // Neither parent folder exists, and the receiver is expected to report that instead of creating
  // them.
  const std::string missingFolder = (dir.path() / "no" / "such" / "r.db").string();
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  };
  // Exit code 2 means the arguments could not be understood, 1 that they were understood but the
  // receiver could not start with them, and 0 goes with the help text. " 80" and "+80" are listed
  // because common number parsers skip a leading space and accept a plus sign.
  const std::vector<Case> cases = {
      {"--port abc", 2, "--port takes a number from 0 to 65535, not \"abc\""},
      {"--port 70000", 2, "--port takes a number"},
      {"--port ' 80'", 2, "--port takes a number from 0 to 65535, not \" 80\""},
      {"--port +80", 2, "--port takes a number"},
      {"--port ''", 2, "--port takes a number"},
      {"--db", 2, "--db needs a value"},
      {"--fly", 2, "unknown option \"--fly\""},
      {"--rate lots", 2, "--rate takes a number"},
      {"--host example.test", 1, "\"example.test\" is not a numeric IPv4 address"},
      {"--port 0 --db '" + missingFolder + "'", 1, "cannot open the database"},
      {"--port 0 --database postgresql://nobody@127.0.0.1:1/none", 1,
       "cannot connect to the PostgreSQL database"},
      {"--help", 0, "usage: hijaiyah-report-receiver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto result = testing_support::runProgram("hijaiyah-report-receiver", c.arguments);
    EXPECT_EQ(result.exitCode, c.status) << result.output;
    EXPECT_THAT(result.output, HasSubstr(c.message));
  }
}

}  // namespace
