/*
 * Runs the error collector in a headless player against local servers and checks both ends: what
 * the servers received and which lines the collector logged. A test sets the report endpoints,
 * calls play() so that the collector starts and listens, logs errors, and then steps frames until
 * the log shows the outcome. The servers answer on their own threads, so waiting is done by
 * stepping on a condition. Checks that something does not happen step some extra frames first, to
 * give it time to show.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "DiagFixture.h"
#include "app/diag/ErrorLogCollector.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "support/net/DripServer.h"
#include "support/net/FloodServer.h"

using diag_testing::DiagFixture;
using diag_testing::Endpoint;
using engine::Log;
using engine::LogType;
using Kind = Endpoint::Kind;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

constexpr const char* kCollecting = "Collecting Error Log...";
constexpr const char* kUsingAlternate = "Collecting Error Log Using Alternate URL...";
constexpr const char* kCollected = "Error Collected!";
constexpr const char* kFailed = "Failed Collecting Error!";
// The filter for log.only, so that the errors a test logs itself do not disturb the comparison of
// the collector's lines.
const std::vector<std::string> kReportLines = {kCollecting, kUsingAlternate, kCollected, kFailed};

// Throws from update once it is enabled: an uncaught exception.
class Thrower : public engine::ComponentOf<Thrower> {
 public:
  // The engine catches this and logs it as an exception with a trace naming Thrower.update. It
  // would throw again on each frame, so a test enables the component for a single step.
  void update() override { throw std::runtime_error("boom in update"); }
};

// Logs COUNT errors in one update, once.
class ErrorBurst : public engine::ComponentOf<ErrorBurst> {
 public:
  int count = 0;
  void update() override {
    for (int i = 0; i < count; ++i) Log::error("burst error " + std::to_string(i));
    // Cleared after the loop, so one assignment by a test gives one burst however many frames
    // follow.
    count = 0;
  }
};

// Logs PER_FRAME errors in every update while it is enabled.
class ErrorRain : public engine::ComponentOf<ErrorRain> {
 public:
  int perFrame = 10;
  // Numbers the messages and is also the total, from which the storm test works out how many
  // reports were dropped.
  int logged = 0;
  void update() override {
    for (int i = 0; i < perFrame; ++i) Log::error("rain " + std::to_string(logged++));
  }
};

// Resident memory of this process, in bytes.
size_t residentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  // The line reads like "VmRSS:   2048 kB". Skipping the six characters of the label leaves a
  // number that stoul reads past the blanks up to the unit, and 2048 * 1024 gives 2097152 bytes.
  // The result is 0 when there is no such line.
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  return 0;
}

// An endpoint that asks to wait BUSY_POSTS times (STATUS with Retry-After
// AFTER), then takes every report.
testing_support::RecordingServer::Answer busyFor(size_t busyPosts, int status,
                                                 const std::string& after) {
  // Captures by value, because the server calls this long after busyFor has returned. With
  // busyPosts at 1, the request with index 0 is told to wait and those from index 1 on get 200.
  return [=](size_t index, httplib::Response& res) {
    res.status = index < busyPosts ? status : 200;
    if (index < busyPosts) res.set_header("Retry-After", after);
    res.set_content(index < busyPosts ? "busy" : "OK", "text/plain");
  };
}

class ErrorLogCollectorTest : public DiagFixture {
 protected:
  // True once a report has been collected or has failed. It counts over the whole log, so it suits
  // the first report of a test, and it does not end for a report that is held back or given up.
  bool reportEnded() {
    return stepUntil([&] { return log.count(kCollected) + log.count(kFailed) > 0; });
  }
  ErrorLogCollector& collector() { return ErrorLogCollector::instance(); }
};

TEST_F(ErrorLogCollectorTest, ALoggedErrorIsPostedWithTheSixFieldsInOrder) {
  const Endpoint primary(Kind::Answers);
  setReportEndpoints(primary.url(), "");
  play();
  Log::write(LogType::Error, "X", "S");
  ASSERT_TRUE(reportEnded());

  ASSERT_EQ(primary.hits(), 1u);
  const auto post = primary.seen().front();
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.path, ErrorLogCollector::kPath);
  EXPECT_EQ(post.contentType, "application/x-www-form-urlencoded");
  // The raw body is compared because the parsed form is a multimap sorted by key and would lose
  // the order of the fields. The logged message becomes error_type, its stack trace becomes
  // error_text, and blanks are sent as plus signs.
  EXPECT_EQ(post.body,
            "bundle_id=org.hijaiyah.test_2.3.4_PC&device_type=Test+Device+9"
            "&url=org.hijaiyah.test&object_caller=Error+Log+Collector&error_type=X&error_text=S");
  EXPECT_EQ(log.only(kReportLines), (std::vector<std::string>{kCollecting, kCollected}));
}

TEST_F(ErrorLogCollectorTest, ErrorsAndExceptionsAreReportedAndOtherLevelsAreNot) {
  const Endpoint primary(Kind::Answers);
  setReportEndpoints(primary.url(), "");
  play([](engine::Scene& scene) {
    scene.createRoot("Thrower").addComponent<Thrower>().setEnabled(false);
  });
  Log::warning("a warning");
  Log::assertion("an assert");
  Log::info("an info line");
  Log::exception("logged exception", "its trace");
  // Enabled for exactly one step, so that it throws once and adds one report to the two logged by
  // hand.
  engine::findObjectOfType<Thrower>()->setEnabled(true);
  player->step();
  engine::findObjectOfType<Thrower>()->setEnabled(false);
  Log::error("last");
  ASSERT_TRUE(stepUntil([&] { return log.count(kCollected) == 3; }));
  stepFor(10);

  // Posts run side by side, so they may arrive in any order.
  std::map<std::string, std::string> reported;
  for (const auto& post : primary.seen())
    reported[post.form.find("error_type")->second] = post.form.find("error_text")->second;
  // The map merges reports of the same type, so its size alone would miss a duplicate; the hit
  // count next to it rules that out.
  ASSERT_EQ(reported.size(), 3u);
  EXPECT_EQ(primary.hits(), 3u);
  EXPECT_EQ(reported["logged exception"], "its trace");
  EXPECT_THAT(reported["boom in update"], HasSubstr("Thrower.update"));
  EXPECT_EQ(reported["last"], "");
}

TEST_F(ErrorLogCollectorTest, DeviceNameAndBundleIdFollowThePlatform) {
  const std::vector<std::pair<engine::Platform, std::string>> cases = {
      {engine::Platform::Android, "ANDROID"}, {engine::Platform::IPhone, "iPHONE"},
      {engine::Platform::Linux, "PC"},        {engine::Platform::Windows, "PC"},
      {engine::Platform::OSX, "PC"},
  };
  for (const auto& [platform, name] : cases) {
    SCOPED_TRACE(name);
    // Changes the platform on a copy of the fixture's identity, so the identifier and version in
    // the bundle id stay fixed. No player is needed, as both calls are static.
    engine::Application::Info info = engine::Application::info();
    info.platform = platform;
    engine::Application::configure(info);
    EXPECT_EQ(ErrorLogCollector::getDevice(), name);
    const auto form = ErrorLogCollector::reportForm("u", "o", "t", "x");
    EXPECT_EQ(form.fields().front().second, std::string("org.hijaiyah.test_2.3.4_") + name);
  }
}

struct RouteCase {
  const char* what;
  Kind primary, alternate;
  std::vector<std::string> lines;  // the collector's own lines, in order
  size_t primaryHits, alternateHits;
};

TEST_F(ErrorLogCollectorTest, APostThatFailsGoesOnceToTheAlternateAndNoFurther) {
  // Hits count what reached a server, so a refused try shows just in the log lines. An unset
  // primary still goes by way of the alternate. An error text holding java.io.EOFException counts
  // as collected: with such a primary the alternate is not asked, and both hit counts stay 0.
  const std::vector<RouteCase> cases = {
      {"primary up", Kind::Answers, Kind::Answers, {kCollecting, kCollected}, 1, 0},
      {"primary refuses, alternate up",
       Kind::Refuses,
       Kind::Answers,
       {kCollecting, kUsingAlternate, kCollected},
       0,
       1},
      {"primary answers 500, alternate up",
       Kind::Fails,
       Kind::Answers,
       {kCollecting, kUsingAlternate, kCollected},
       1,
       1},
      {"both answer 500", Kind::Fails, Kind::Fails, {kCollecting, kUsingAlternate, kFailed}, 1, 1},
      {"both refuse", Kind::Refuses, Kind::Refuses, {kCollecting, kUsingAlternate, kFailed}, 0, 0},
      {"primary unset, alternate up",
       Kind::Unset,
       Kind::Answers,
       {kCollecting, kUsingAlternate, kCollected},
       0,
       1},
      {"primary up, alternate unset", Kind::Answers, Kind::Unset, {kCollecting, kCollected}, 1, 0},
      {"primary fails, alternate unset",
       Kind::Fails,
       Kind::Unset,
       {kCollecting, kUsingAlternate, kFailed},
       1,
       0},
      {"primary error holds java.io.EOFException",
       Kind::Tolerated,
       Kind::Answers,
       {kCollecting, kCollected},
       0,
       0},
      {"alternate error holds java.io.EOFException",
       Kind::Fails,
       Kind::Tolerated,
       {kCollecting, kUsingAlternate, kCollected},
       1,
       0},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Lines left from the case before would make reportEnded return at once.
    log.lines.clear();
    const Endpoint primary(c.primary), alternate(c.alternate);
    setReportEndpoints(primary.url(), alternate.url());
    play();
    Log::error("route check");
    ASSERT_TRUE(reportEnded());
    stepFor(30);  // no third attempt, and the failure lines start no new report
    EXPECT_EQ(log.only(kReportLines), c.lines);
    EXPECT_EQ(primary.hits(), c.primaryHits);
    EXPECT_EQ(alternate.hits(), c.alternateHits);
    // The player goes while this round's endpoints still exist, since they are destroyed at the
    // end of the loop body.
    player.reset();
  }
}

TEST_F(ErrorLogCollectorTest, AnEndpointThatNeverAnswersTimesOutAndTheAlternateTakesTheReport) {
  const Endpoint primary(Kind::Stalls), alternate(Kind::Answers);
  setReportEndpoints(primary.url(), alternate.url());
  play();
  // Set after play(), since the collector does not exist before, and ahead of the error, so that
  // its post already runs under the short limit.
  collector().postTimeoutSeconds = 0.3;
  Log::error("stuck");
  ASSERT_TRUE(reportEnded());
  EXPECT_EQ(log.only(kReportLines),
            (std::vector<std::string>{kCollecting, kUsingAlternate, kCollected}));
  EXPECT_EQ(primary.hits(), 1u);
  EXPECT_EQ(alternate.hits(), 1u);
  EXPECT_EQ(collector().reportsInFlight(), 0u);
}

TEST_F(ErrorLogCollectorTest, WithoutEndpointsReportsAreSkippedAfterOneLineAtStart) {
  play();
  for (int i = 0; i < 3; ++i) Log::error("nowhere to go");
  // The direct call must be skipped just like the logged errors, without even the line that
  // announces a try.
  ErrorLogCollector::instance().collectError("u", "o", "t", "x");
  stepFor(10);
  EXPECT_EQ(log.count("Error reports are off: neither errorReport.primary nor "
                      "errorReport.alternate is set"),
            1);
  EXPECT_EQ(log.count(kCollecting), 0);
  EXPECT_EQ(transfersInFlight(), 0u);
}

TEST_F(ErrorLogCollectorTest, AnExplicitReportCarriesItsOwnValues) {
  const Endpoint primary(Kind::Answers);
  setReportEndpoints(primary.url(), "");
  play();
  collector().collectError("http://example.test/api", "KirimButton", "HTTP/1.1 404 Not Found",
                           "no such page");
  ASSERT_TRUE(reportEnded());
  ASSERT_EQ(primary.hits(), 1u);
  const httplib::Params expected = {
      {"bundle_id", "org.hijaiyah.test_2.3.4_PC"}, {"device_type", kDeviceModel},
      {"url", "http://example.test/api"},          {"object_caller", "KirimButton"},
      {"error_type", "HTTP/1.1 404 Not Found"},    {"error_text", "no such page"}};
  // Comparing the whole form also catches an extra or repeated field. The url is the caller's own
  // value, where a logged error carries the app's identifier.
  EXPECT_EQ(primary.seen().front().form, expected);
}

TEST_F(ErrorLogCollectorTest, EndpointsAreBaseUrlsUnderTheFixedPath) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"http://errors.example", "http://errors.example/ErrorLogCollector/error_collector.php"},
      {"https://errors.example/", "https://errors.example/ErrorLogCollector/error_collector.php"},
      {"http://10.0.0.7:8080/app//",
       "http://10.0.0.7:8080/app/ErrorLogCollector/error_collector.php"},
      {"", ""},
      {"///", ""},
  };
  // Trailing slashes are dropped before the fixed path is added, so a base ending in "app//"
  // continues as "app/ErrorLogCollector". A base of nothing but slashes is left empty and counts
  // as unset.
  for (const auto& [base, url] : cases)
    EXPECT_EQ(ErrorLogCollector::endpointUrl(base), url) << base;
}

TEST_F(ErrorLogCollectorTest, OneCollectorForTheWholeRun) {
  const Endpoint primary(Kind::Answers);
  setReportEndpoints(primary.url(), "");
  engine::SceneManager::registerScene(
      "DiagSecondScene", [](engine::Scene& scene) { DiagnosticsServices::build(scene); });
  play();
  ErrorLogCollector* first = &collector();
  EXPECT_EQ(first->node().name(), "ErrorLogCollector");

  for (int load = 0; load < 2; ++load) {
    engine::SceneManager::loadScene("DiagSecondScene");
    // Leaves time for the scene change and for the second collector, built by the new scene, to
    // remove itself.
    player->stepFrames(2);
    const auto collectors = engine::findObjectsOfType<ErrorLogCollector>();
    ASSERT_EQ(collectors.size(), 1u);
    EXPECT_EQ(collectors.front(), first);
    EXPECT_EQ(&collector(), first);
  }
  // Still one listener: one error, one report.
  Log::error("after two loads");
  ASSERT_TRUE(reportEnded());
  stepFor(10);
  EXPECT_EQ(primary.hits(), 1u);
}

TEST_F(ErrorLogCollectorTest, InstanceCreatesACollectorThatListensFromItsStart) {
  const Endpoint primary(Kind::Answers);
  setReportEndpoints(primary.url(), "");
  // Plays a bare scene directly, because play() would build the services and with them a
  // collector.
  player = testing_support::playScene([](engine::Scene&) {});
  player->step();
  ASSERT_EQ(engine::findObjectOfType<ErrorLogCollector>(), nullptr);

  ErrorLogCollector& created = ErrorLogCollector::instance();
  EXPECT_EQ(created.node().name(), "ErrorLogCollector");
  EXPECT_EQ(&ErrorLogCollector::instance(), &created);
  Log::error("before its start: not heard");
  // The collector's start runs in this step, and from then on it hears the log; the error logged
  // just before is lost.
  player->step();
  Log::error("after its start");
  ASSERT_TRUE(reportEnded());
  stepFor(10);
  ASSERT_EQ(primary.hits(), 1u);
  EXPECT_EQ(primary.seen().front().form.find("error_type")->second, "after its start");
}

TEST_F(ErrorLogCollectorTest, AStormOfErrorsInOneFrameIsBounded) {
  const Endpoint primary(Kind::Answers);
  setReportEndpoints(primary.url(), "");
  constexpr int kStorm = 1000;
  play([](engine::Scene& scene) { scene.createRoot("Burst").addComponent<ErrorBurst>(); });
  engine::findObjectOfType<ErrorBurst>()->count = kStorm;
  player->step();

  // One update fills both limits: kMaxInFlight reports are being sent, 64 wait, and the rest of
  // the 1000 are dropped.
  const size_t kept = ErrorLogCollector::kMaxInFlight + ErrorLogCollector::kMaxWaiting;
  EXPECT_EQ(collector().reportsInFlight(), ErrorLogCollector::kMaxInFlight);
  EXPECT_EQ(collector().reportsWaiting(), ErrorLogCollector::kMaxWaiting);
  EXPECT_EQ(collector().reportsDropped(), kStorm - kept);
  EXPECT_LE(transfersInFlight(), ErrorLogCollector::kMaxInFlight);

  size_t mostInFlight = 0;
  ASSERT_TRUE(stepUntil([&] {
    // The condition runs before each frame, so it doubles as a sampler for the highest number of
    // transfers.
    mostInFlight = std::max(mostInFlight, transfersInFlight());
    return log.count(kCollected) == static_cast<int>(kept);
  }));
  stepFor(10);
  EXPECT_LE(mostInFlight, ErrorLogCollector::kMaxInFlight);
  EXPECT_EQ(primary.hits(), kept);
  const std::string dropped = "Dropped " + std::to_string(kStorm - kept) +
                              " error reports: 64 were already waiting to be sent";
  EXPECT_EQ(log.count(dropped), 1);
  // The reports kept are the first ones logged.
  std::set<std::string> sent, first;
  for (const auto& post : primary.seen()) sent.insert(post.form.find("error_type")->second);
  // While reports are flowing, newcomers to a full queue are dropped and the earliest stay. During
  // a hold it is the other way round, as a later test checks.
  for (size_t i = 0; i < kept; ++i) first.insert("burst error " + std::to_string(i));
  EXPECT_EQ(sent, first);
  // The counter starts again from zero once its total has been logged.
  EXPECT_EQ(collector().reportsDropped(), 0u);
}

TEST_F(ErrorLogCollectorTest, ReportsInFlightEndQuietlyWhenTheCollectorGoes) {
  const Endpoint primary(Kind::Stalls);
  setReportEndpoints(primary.url(), "");
  play();
  Log::error("one");
  Log::error("two");
  // Both connections must have reached the server, or the destruction below would not meet posts
  // that are really under way.
  ASSERT_TRUE(stepUntil([&] { return primary.hits() == 2; }));
  ASSERT_EQ(transfersInFlight(), 2u);

  engine::destroy(collector().node());
  Log::error("while it is being destroyed");  // heard by no one: its listener checks it
  player->step();
  EXPECT_EQ(transfersInFlight(), 0u);  // its routines ended and dropped their posts
  Log::error("after it is gone");
  player->step();
  EXPECT_EQ(log.count(kCollecting), 2);
}

TEST_F(ErrorLogCollectorTest, ThePlayerCanGoWithReportsInFlight) {
  const Endpoint primary(Kind::Stalls);
  setReportEndpoints(primary.url(), "");
  play();
  Log::error("in flight");
  ASSERT_TRUE(stepUntil([&] { return primary.hits() == 1; }));
  // Takes the collector down with its post still open. The error logged next would reach a dead
  // object if the listener had stayed registered.
  player.reset();
  Log::error("after the player");  // the listener went with its collector
  EXPECT_EQ(log.count(kCollecting), 1);
}

TEST_F(ErrorLogCollectorTest, AnEndpointThatAsksToWaitHoldsReportsBackForThatLong) {
  struct Case {
    int status;
    std::string after;
    double seconds;
  };
  const std::vector<Case> cases = {{429, "2", 2}, {503, "3", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    log.lines.clear();
    testing_support::RecordingServer primary(busyFor(1, c.status, c.after));
    const Endpoint alternate(Kind::Answers);
    ASSERT_TRUE(primary.start());
    setReportEndpoints(primary.url(), alternate.url());
    play();
    Log::error("first");
    ASSERT_TRUE(stepUntil([&] { return collector().holding(); }));
    Log::error("second, while held");
    ASSERT_TRUE(stepUntil([&] { return log.count(kCollected) == 2; }));

    // Three tries: the first report, its repeat after the hold, and the second report. The times
    // come from the fixed frame clock, so the comparison does not depend on how long the frames
    // really take.
    const auto tries = log.timesOf(kCollecting);
    ASSERT_EQ(tries.size(), 3u);
    EXPECT_GE(tries[1] - tries[0], c.seconds);  // both wait for the end of the hold
    EXPECT_GE(tries[2] - tries[0], c.seconds);
    EXPECT_EQ(log.count("Error reports held back for " + c.after + " s: the endpoint asks to wait"),
              1);
    EXPECT_EQ(log.count(kUsingAlternate), 0);  // the same service: not asked behind its back
    EXPECT_EQ(alternate.hits(), 0u);
    EXPECT_EQ(primary.count(), 3u);
    player.reset();
  }
}

TEST_F(ErrorLogCollectorTest, AReportHeldBackAgainAndAgainIsGivenUpWithOneLine) {
  testing_support::RecordingServer primary(busyFor(1000, 429, "1"));
  ASSERT_TRUE(primary.start());
  setReportEndpoints(primary.url(), "");
  play();
  Log::error("never welcome");
  ASSERT_TRUE(stepUntil([&] {
    return log.count(
               "Gave up an error report after 3 tries: the "
               "endpoint still asks to wait") == 1;
  }));
  stepFor(300);  // five seconds more of the fixed clock
  EXPECT_EQ(primary.count(), static_cast<size_t>(ErrorLogCollector::kMostTries));
  // Giving up after the last try is not a failed post, so it has its own line and the usual
  // failure line stays out.
  EXPECT_EQ(log.count(kFailed), 0);
  EXPECT_EQ(collector().reportsWaiting(), 0u);
}

TEST_F(ErrorLogCollectorTest, WhileReportsAreHeldTheOldestBeyondTheQueueAreDropped) {
  testing_support::RecordingServer primary(busyFor(1, 503, "5"));
  ASSERT_TRUE(primary.start());
  setReportEndpoints(primary.url(), "");
  play([](engine::Scene& scene) { scene.createRoot("Burst").addComponent<ErrorBurst>(); });
  Log::error("burst error held");
  ASSERT_TRUE(stepUntil([&] { return collector().holding(); }));
  // The held report and these 100 make 101 for a queue of 64, so 37 go, oldest first: the held one
  // and burst errors 0 to 35. Numbers 36 to 99 remain, which is why the loop below starts at 100 -
  // 64.
  engine::findObjectOfType<ErrorBurst>()->count = 100;
  player->step();
  EXPECT_EQ(collector().reportsWaiting(), ErrorLogCollector::kMaxWaiting);
  EXPECT_EQ(collector().reportsInFlight(), 0u);

  const size_t kept = ErrorLogCollector::kMaxWaiting;
  ASSERT_TRUE(stepUntil([&] { return log.count(kCollected) == static_cast<int>(kept); }));
  stepFor(10);
  // One post for the first try that was told to wait, and one for each report kept.
  EXPECT_EQ(primary.count(), 1 + kept);
  EXPECT_EQ(log.count("Dropped 37 error reports: 64 were already waiting to be sent"), 1);
  std::set<std::string> sent, newest;
  for (const auto& post : primary.seen()) sent.insert(post.form.find("error_type")->second);
  sent.erase("burst error held");  // its first try
  for (int i = 100 - static_cast<int>(kept); i < 100; ++i)
    newest.insert("burst error " + std::to_string(i));
  EXPECT_EQ(sent, newest);
}

// Errors every frame for ten seconds keep the queue full the whole time: the
// drops are said once, with their total, when the storm is over.
TEST_F(ErrorLogCollectorTest, ASustainedStormLogsItsDropsOnceWithTheTotal) {
  const Endpoint primary(Kind::Answers);
  setReportEndpoints(primary.url(), "");
  play([](engine::Scene& scene) { scene.createRoot("Rain").addComponent<ErrorRain>(); });
  stepFor(600);
  ErrorRain& rain = *engine::findObjectOfType<ErrorRain>();
  rain.setEnabled(false);
  // Both the queue and the posts must be empty before the hits are counted, or reports still on
  // their way would pass for dropped ones.
  ASSERT_TRUE(stepUntil(
      [&] { return collector().reportsWaiting() == 0 && collector().reportsInFlight() == 0; }));
  stepFor(10);

  std::vector<std::string> dropLines;
  for (const auto& line : log.lines)
    if (line.message.rfind("Dropped ", 0) == 0) dropLines.push_back(line.message);
  ASSERT_EQ(dropLines.size(), 1u);
  // An error from the rain was either posted once or dropped, so the difference is the number
  // dropped. It varies with the speed of the server, which is why the line is found by its prefix.
  const size_t dropped = rain.logged - primary.hits();
  EXPECT_GT(dropped, 0u);
  EXPECT_EQ(dropLines[0], "Dropped " + std::to_string(dropped) +
                              " error reports: 64 were already waiting to be sent");
}

// The collector needs only the status: a huge answer is cut after a kilobyte,
// and neither its memory nor the frame pays for the rest.
TEST_F(ErrorLogCollectorTest, AHugeAnswerIsReadOnlyForItsStatus) {
  testing_support::FloodServer flood;
  ASSERT_TRUE(flood.start());
  for (const char* path : {"/chunked", "/length"}) {
    SCOPED_TRACE(path);
    log.lines.clear();
    setReportEndpoints(flood.url(path), "");
    play();
    // Measured after play(), so that the memory taken by the player and its scene is not charged
    // to the answer.
    const size_t before = residentBytes();
    size_t most = before;
    Log::error("answered at length");
    ASSERT_TRUE(stepUntil([&] {
      most = std::max(most, residentBytes());
      return log.count(kCollected) + log.count(kFailed) > 0;
    }));
    EXPECT_EQ(log.only(kReportLines), (std::vector<std::string>{kCollecting, kCollected}));
    EXPECT_LT(most - before, size_t{25} * 1024 * 1024);
    EXPECT_EQ(transfersInFlight(), 0u);
    player.reset();
  }
  // The server's total covers both rounds. It stays bounded because the client ends the transfer
  // instead of reading on.
  EXPECT_LT(flood.bytesWritten(), size_t{64} * 1024 * 1024);
}

TEST_F(ErrorLogCollectorTest, AnAnswerThatStallsHalfWayEndsAfterBothEndpoints) {
  testing_support::DripServer halfWay(
      {.total = 1000, .step = 500, .interval = std::chrono::milliseconds(0), .holdAfter = 500});
  ASSERT_TRUE(halfWay.start());
  // Both endpoints are the same server, so its request count shows the two tries together. It
  // sends 500 of 1000 bytes and then holds, so unlike an answer cut for its size this one never
  // completes and counts as failed.
  setReportEndpoints(halfWay.url(""), halfWay.url(""));
  play();
  collector().postTimeoutSeconds = 0.3;
  Log::error("half an answer");
  ASSERT_TRUE(reportEnded());
  // Half a second of real time outlasts the 0.3 second limit, so a late result or a third try
  // would show in the frames that follow.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  stepFor(60);
  EXPECT_EQ(log.only(kReportLines),
            (std::vector<std::string>{kCollecting, kUsingAlternate, kFailed}));
  EXPECT_EQ(halfWay.requests(), 2);
}

}  // namespace
