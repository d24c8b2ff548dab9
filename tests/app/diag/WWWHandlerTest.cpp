/*
 * Drives the handler's upload and download requests against local servers that answer, fail,
 * stall, drip or flood, and checks the callback, the log, the loading indicator and the reports
 * sent. A test starts a player, issues requests through request(), which records each callback in
 * an Outcome, and steps frames until the call count rises. Time-outs run on frame time, so the
 * frame rate sets how many steps they take. Reports land on collectorEndpoint, which lasts for the
 * whole test, so loops that share it compare against an earlier count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "DiagFixture.h"
#include "app/diag/ErrorLogCollector.h"
#include "app/diag/WWWHandler.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "support/net/DripServer.h"
#include "support/net/FloodServer.h"

using diag_testing::DiagFixture;
using diag_testing::Endpoint;
using engine::WebForm;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::DripServer;
using testing_support::RecordingServer;
using Kind = Endpoint::Kind;

namespace {

constexpr const char* kTimeOut = "Request Time Out!";
constexpr const char* kAlternate = "Using alternate URL.";
constexpr const char* kUnstable = "Unstable Network Connection";

enum class Op { Upload, Download };
const char* nameOf(Op op) { return op == Op::Upload ? "upload" : "download"; }

// What a request's callback was given.
struct Outcome {
  // A count rather than a flag, so that a callback run twice shows as 2 and one that must not run
  // shows as anything but 0.
  int calls = 0;
  std::string text;
  // Filled by downloads alone; an upload's callback has no bytes to give, so this stays empty
  // there.
  std::vector<uint8_t> data;
  bool success = false;
};

class WWWHandlerTest : public DiagFixture {
 protected:
  // Ten frames a second: 20 s of frame time is 200 frames.
  static engine::PlayerOptions slowClock() {
    engine::PlayerOptions options;
    options.fps = 10;
    return options;
  }

  void SetUp() override {
    DiagFixture::SetUp();
    // The server has to be running before its address is passed on as the place where reports go.
    ASSERT_TRUE(collectorEndpoint.start());
    setReportEndpoints(collectorEndpoint.url(), "");
  }

  WWWHandler& handler() { return WWWHandler::Instance(); }
  engine::Node& indicator() { return *handler().node().find("Canvas"); }
  float spin() {
    return handler().node().find("Canvas/LoadingCircle/Circle")->rect().localEulerAngles.z;
  }

  // Starts an upload or a download with the same arguments, so that one test body can cover both.
  // The callbacks hold a reference to the Outcome, which must therefore live until the request has
  // ended or been dropped. Leaving out the form makes the request a GET.
  engine::RoutineHandle request(Op op, const std::string& url, const std::string& altUrl,
                                Outcome& out, bool showLoading = true,
                                std::optional<WebForm> form = std::nullopt) {
    if (op == Op::Upload)
      return handler().UploadHandle(
          url, altUrl, std::move(form),
          [&out](const std::string& text, bool success) {
            ++out.calls;
            out.text = text;
            out.success = success;
          },
          *caller, showLoading);
    return handler().DownloadHandle(
        url, altUrl, std::move(form),
        [&out](const std::string& text, const std::vector<uint8_t>& data, bool success) {
          ++out.calls;
          out.text = text;
          out.data = data;
          out.success = success;
        },
        *caller, showLoading);
  }

  // The reports the collector posted from the FROM-th on.
  std::vector<RecordingServer::Seen> reportsSince(size_t from) const {
    // The endpoint keeps all posts of the test, so the earlier ones are cut off here. The min
    // keeps the range valid: with 2 posts seen and a start of 3, both are erased and the result is
    // empty.
    auto seen = collectorEndpoint.seen();
    seen.erase(seen.begin(),
               seen.begin() + static_cast<std::ptrdiff_t>(std::min(from, seen.size())));
    return seen;
  }
  // Tells reports made for a request, which name the calling object, from those the collector
  // makes of logged error lines, which name the collector itself. Each report must carry an
  // object_caller field, because the result of find is used directly.
  static size_t countFrom(const std::vector<RecordingServer::Seen>& reports,
                          const std::string& objectCaller) {
    return std::count_if(reports.begin(), reports.end(), [&](const auto& post) {
      return post.form.find("object_caller")->second == objectCaller;
    });
  }
  // Returns the error messages in the order they were logged. Tests that loop clear the log at the
  // start of a round, or lines of the previous round would be included.
  std::vector<std::string> errorLines() const {
    std::vector<std::string> errors;
    for (const auto& line : log.lines)
      if (line.type == engine::LogType::Error) errors.push_back(line.message);
    return errors;
  }

  RecordingServer collectorEndpoint;
};

TEST_F(WWWHandlerTest, AFormIsPostedAndNoFormIsAGet) {
  RecordingServer server(200, "jawaban");
  ASSERT_TRUE(server.start());
  play({}, slowClock());
  for (Op op : {Op::Upload, Op::Download}) {
    SCOPED_TRACE(nameOf(op));
    Outcome posted, got;
    request(op, server.url("/kirim"), "", posted, true, WebForm{{"nama", "Budi Santoso"}});
    request(op, server.url("/ambil"), "", got);
    // Both requests run at once and may reach the server in either order, which is why the list of
    // requests is compared without regard to order.
    ASSERT_TRUE(stepUntil([&] { return posted.calls && got.calls; }));
    for (const Outcome* out : {&posted, &got}) {
      EXPECT_TRUE(out->success);
      if (op == Op::Upload) {
        EXPECT_EQ(out->text, "jawaban");
      } else {
        // A successful download delivers its answer as bytes and leaves the text empty; an upload
        // delivers the same answer as text.
        EXPECT_EQ(out->text, "");
        EXPECT_EQ(std::string(out->data.begin(), out->data.end()), "jawaban");
      }
    }
  }
  // Each entry joins method, path and body with spaces, so a GET, which has no body, ends in a
  // space. In the posted form the space of the name becomes a plus sign.
  std::vector<std::string> requests;
  for (const auto& seen : server.seen())
    requests.push_back(seen.method + " " + seen.path + " " + seen.body);
  EXPECT_THAT(requests,
              testing::UnorderedElementsAre("POST /kirim nama=Budi+Santoso", "GET /ambil ",
                                            "POST /kirim nama=Budi+Santoso", "GET /ambil "));
  EXPECT_EQ(collectorEndpoint.count(), 0u);
}

TEST_F(WWWHandlerTest, AServerThatNeverAnswersTimesOutEveryTwentySecondsAndGivesUpAtTheFifth) {
  for (Op op : {Op::Upload, Op::Download}) {
    SCOPED_TRACE(nameOf(op));
    log.lines.clear();
    const Endpoint silent(Kind::Stalls), alternate(Kind::Answers);
    play({}, slowClock());
    Outcome out;
    // Taken in frame time just before the request, the same clock that the time-outs below are
    // compared with.
    const double startedAt = engine::Time::time();
    request(op, silent.url("/diam"), alternate.url("/cadangan"), out, true,
            op == Op::Upload ? std::optional<WebForm>(WebForm{{"a", "b"}}) : std::nullopt);
    size_t mostTransfers = 0;
    ASSERT_TRUE(stepUntil([&] {
      // Sampled once per check while stepping, so an old attempt left running beside its
      // replacement would raise the maximum to 2.
      mostTransfers = std::max(mostTransfers, transfersInFlight());
      return out.calls > 0;
    }));

    const auto timeOuts = log.timesOf(kTimeOut);
    ASSERT_EQ(timeOuts.size(), 5u);
    // The time-outs are expected 20, 40, 60, 80 and 100 seconds after the start. The tolerance of
    // 0.15 is one and a half frames at ten frames a second.
    for (size_t i = 0; i < timeOuts.size(); ++i)
      EXPECT_NEAR(timeOuts[i] - startedAt, 20.0 * (i + 1), 0.15) << "time-out " << i + 1;
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.text, kUnstable);
    EXPECT_FALSE(out.success);
    EXPECT_TRUE(out.data.empty());
    EXPECT_EQ(log.count(kUnstable), 1);
    EXPECT_EQ(log.count(kAlternate), 0);
    // Giving up after time-outs does not fail over: the alternate would have answered, yet it is
    // not contacted.
    EXPECT_EQ(alternate.hits(), 0u);
    // Each stalled attempt was replaced, not left running beside the fresh one.
    EXPECT_EQ(silent.hits(), 5u);
    EXPECT_EQ(mostTransfers, 1u);
    // Only the collector's report of the give-up line is left, and it ends.
    EXPECT_TRUE(stepUntil([&] { return transfersInFlight() == 0; }, 2000));
    EXPECT_FALSE(indicator().activeSelf());
    player.reset();
  }
}

// The fresh attempt's progress starts the time-out count again, so the fifth
// time-out does not give up; the bound on attempts to one address does.
TEST_F(WWWHandlerTest, AStallPartWayIsRepeatedAndTheCountStartsAgainUntilTheLastAttempt) {
  for (Op op : {Op::Upload, Op::Download}) {
    SCOPED_TRACE(nameOf(op));
    log.lines.clear();
    // Sends the first 500 of 1000 bytes without delay and then holds the connection, so each
    // attempt makes some progress before it stalls.
    DripServer halfWay(
        {.total = 1000, .step = 500, .interval = std::chrono::milliseconds(0), .holdAfter = 500});
    ASSERT_TRUE(halfWay.start());
    play({}, slowClock());
    Outcome out;
    request(op, halfWay.url("/setengah"), "", out);
    // The bound is 2100 frames, room for ten time-outs of 200 frames each. It has to grow if
    // kMostAttempts is raised beyond that.
    ASSERT_TRUE(stepUntil([&] { return out.calls > 0; }, 9 * 200 + 300));
    // Each attempt ends in one time-out, so the time-out lines and the requests the server saw
    // both equal the limit on attempts.
    EXPECT_EQ(log.count(kTimeOut), WWWHandler::kMostAttempts);
    EXPECT_EQ(log.count(kUnstable), 1);
    EXPECT_EQ(out.text, kUnstable);
    EXPECT_FALSE(out.success);
    EXPECT_EQ(halfWay.requests(), WWWHandler::kMostAttempts);
    player.reset();
  }
}

// An answer past the handler's limit would reach the caller only in part: the
// transfer stops there, and the attempt fails over to the alternate.
TEST_F(WWWHandlerTest, AHugeAnswerStopsAtTheLimitAndCountsAsAFailure) {
  testing_support::FloodServer flood;
  ASSERT_TRUE(flood.start());
  RecordingServer alternate(200, "cadangan");
  ASSERT_TRUE(alternate.start());
  const std::string tooLong =
      "Response over " + std::to_string(WWWHandler::kMaxResponseBytes) + " bytes";
  for (const char* path : {"/chunked", "/length"}) {
    for (Op op : {Op::Upload, Op::Download}) {
      SCOPED_TRACE(std::string(path) + " " + nameOf(op));
      log.lines.clear();
      play({}, slowClock());
      // Two requests share a round: one has an alternate that answers normally, the other meets
      // the flood at both addresses and so has to fail.
      Outcome viaAlternate, bothHuge;
      request(op, flood.url(path), alternate.url("/cadangan"), viaAlternate);
      request(op, flood.url(path), flood.url(path), bothHuge);
      ASSERT_TRUE(stepUntil([&] { return viaAlternate.calls && bothHuge.calls; }));
      EXPECT_TRUE(viaAlternate.success);
      EXPECT_FALSE(bothHuge.success);
      // The failed request still hands over what was read, cut at exactly the limit.
      EXPECT_EQ(bothHuge.text.size(), WWWHandler::kMaxResponseBytes);
      // Other error lines are logged beside this one, so the message is looked for anywhere in the
      // list and as part of a line.
      EXPECT_THAT(errorLines(), testing::Contains(HasSubstr(tooLong)));
      player.reset();
    }
  }
}

TEST_F(WWWHandlerTest, ASlowButSteadyAnswerIsNeverTimedOut) {
  DripServer slow({.total = 60, .step = 1, .interval = std::chrono::milliseconds(20)});
  ASSERT_TRUE(slow.start());
  engine::PlayerOptions options;
  // At five frames a second a frame counts 0.2 s, so the 60 bytes, 20 ms apart, take about 1.2 s
  // of wall clock or some 240 frames, which is 48 s of frame time. The whole answer outlasts the
  // stall limit while the gap between two bytes, about four frames, stays far below it.
  options.fps = 5;
  play({}, options);
  Outcome out;
  request(Op::Download, slow.url("/pelan"), "", out);
  // A stall is 100 frames without a byte: at 5 ms a frame, half a second of the
  // wall clock, far beyond the drip's 20 ms even on a loaded machine.
  ASSERT_TRUE(stepUntil([&] { return out.calls > 0; }, 10000, std::chrono::milliseconds(5)));
  EXPECT_GT(engine::Time::time(), WWWHandler::kStallSeconds);  // longer than one stall limit
  EXPECT_EQ(log.count(kTimeOut), 0);
  EXPECT_TRUE(out.success);
  EXPECT_EQ(out.data.size(), 60u);
  EXPECT_EQ(slow.requests(), 1);
}

TEST_F(WWWHandlerTest, AFirstAddressThatFailsSwitchesOnceToTheAlternate) {
  struct Case {
    Op op;
    Kind primary;
    std::vector<std::string> errorLines;  // logged before the switch
  };
  const std::string status500 = "HTTP/1.1 500 Internal Server Error";
  // An upload logs the status and body of the failed first attempt as errors, a download logs
  // neither. An empty entry stands for a line whose text is not compared, though it still counts
  // towards the number expected.
  const std::vector<Case> cases = {
      {Op::Upload, Kind::Fails, {status500, Endpoint::kFailureBody}},
      {Op::Download, Kind::Fails, {}},
      {Op::Upload, Kind::Refuses, {"", ""}},  // curl's message, then an empty answer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.op));
    log.lines.clear();
    const Endpoint primary(c.primary);
    RecordingServer alternate(200, "dari cadangan");
    ASSERT_TRUE(alternate.start());
    // Remembers how many reports earlier rounds left on the shared endpoint, so that this round
    // counts its own.
    const size_t reportsBefore = collectorEndpoint.count();
    play({}, slowClock());
    Outcome out;
    request(c.op, primary.url("/utama"), alternate.url("/cadangan"), out);
    // Waiting for the callback alone is not enough: reports of the logged errors travel separately
    // and may arrive later.
    ASSERT_TRUE(stepUntil([&] {
      return out.calls > 0 && reportsSince(reportsBefore).size() >= c.errorLines.size();
    }));
    // Twenty more frames give a second callback or a surplus report the chance to appear before
    // the counts are checked.
    stepFor(20);

    EXPECT_EQ(out.calls, 1);
    EXPECT_TRUE(out.success);
    const std::string answer =
        c.op == Op::Upload ? out.text : std::string(out.data.begin(), out.data.end());
    EXPECT_EQ(answer, "dari cadangan");
    EXPECT_EQ(log.count(kAlternate), 1);
    const std::vector<std::string> errors = errorLines();
    // Stops the test on a mismatch, because the loop below uses the same index for both lists.
    ASSERT_EQ(errors.size(), c.errorLines.size());
    for (size_t i = 0; i < errors.size(); ++i) {
      if (!c.errorLines[i].empty()) {
        EXPECT_EQ(errors[i], c.errorLines[i]);
      }
    }
    if (c.primary == Kind::Refuses) {
      EXPECT_THAT(errors[0], HasSubstr("Couldn't connect"));
    }
    // No report of the request; only the collector's own reports of the error lines.
    const auto reports = reportsSince(reportsBefore);
    EXPECT_EQ(countFrom(reports, "Caller"), 0u);
    EXPECT_EQ(reports.size(), c.errorLines.size());
    player.reset();
  }
}

TEST_F(WWWHandlerTest, BothAddressesFailingGiveOneFailureAndOneReportOfThePrimaryUrl) {
  for (Op op : {Op::Upload, Op::Download}) {
    SCOPED_TRACE(nameOf(op));
    log.lines.clear();
    // The two servers differ in status and body, so each result below shows which address it came
    // from.
    RecordingServer primary(500, "utama rusak"), alternate(503, "cadangan rusak");
    ASSERT_TRUE(primary.start());
    ASSERT_TRUE(alternate.start());
    const size_t reportsBefore = collectorEndpoint.count();
    play({}, slowClock());
    const std::string scene = engine::SceneManager::activeSceneName();
    Outcome out;
    request(op, primary.url("/utama"), alternate.url("/cadangan"), out);
    ASSERT_TRUE(stepUntil([&] { return out.calls > 0; }));
    // An upload logs status and body for both addresses, four lines; a download does so for the
    // last one, two lines. With the single report of the request itself that makes five or three
    // posts.
    const size_t errorCount = op == Op::Upload ? 4 : 2;
    ASSERT_TRUE(stepUntil([&] { return reportsSince(reportsBefore).size() >= errorCount + 1; }));
    stepFor(30);  // and no more

    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.success);
    EXPECT_EQ(out.text, "cadangan rusak");
    EXPECT_TRUE(out.data.empty());
    EXPECT_EQ(primary.count(), 1u);
    EXPECT_EQ(alternate.count(), 1u);
    const std::vector<std::string> errors = errorLines();
    const std::string unavailable = "HTTP/1.1 503 Service Unavailable";
    // For an upload the final status line also names the scene and the calling object, while the
    // line of its first attempt is the bare status.
    if (op == Op::Upload)
      EXPECT_THAT(errors,
                  ElementsAre("HTTP/1.1 500 Internal Server Error", "utama rusak",
                              "Scene : " + scene + ", Object : Caller, Error : " + unavailable,
                              "cadangan rusak"));
    else EXPECT_THAT(errors, ElementsAre(unavailable, "cadangan rusak"));

    // One report of the request, and one of each error line.
    const auto reports = reportsSince(reportsBefore);
    EXPECT_EQ(reports.size(), errorCount + 1);
    ASSERT_EQ(countFrom(reports, "Caller"), 1u);
    EXPECT_EQ(countFrom(reports, "Error Log Collector"), errorCount);
    // The report of the request mixes its sources: the url is the primary address, but the error
    // type and text come from the alternate, which failed last.
    for (const auto& post : reports)
      if (post.form.find("object_caller")->second == "Caller") {
        EXPECT_EQ(post.form.find("url")->second, primary.url("/utama"));
        EXPECT_EQ(post.form.find("error_type")->second, unavailable);
        EXPECT_EQ(post.form.find("error_text")->second, "cadangan rusak");
      }
    player.reset();
  }
}

TEST_F(WWWHandlerTest, AnErrorHoldingJavaIoEofExceptionCountsAsSuccess) {
  for (Op op : {Op::Upload, Op::Download}) {
    SCOPED_TRACE(nameOf(op));
    const Endpoint tolerated(Kind::Tolerated), alternate(Kind::Answers);
    play({}, slowClock());
    Outcome out;
    request(op, tolerated.url("/eof"), alternate.url("/cadangan"), out);
    ASSERT_TRUE(stepUntil([&] { return out.calls > 0; }));
    // The request ends as a success with empty text, without trying the alternate and, as the
    // count after the loop shows, without a report.
    EXPECT_TRUE(out.success);
    EXPECT_EQ(out.text, "");
    EXPECT_EQ(alternate.hits(), 0u);
    EXPECT_EQ(log.count(kAlternate), 0);
    player.reset();
  }
  EXPECT_EQ(collectorEndpoint.count(), 0u);
}

TEST_F(WWWHandlerTest, ACallerThatGoesEndsTheRequestWithoutACallback) {
  struct Case {
    Op op;
    bool destroy;  // else deactivated
    std::string line;
  };
  // An upload words a destroyed caller and a deactivated one differently; a download logs the same
  // line for both. The upload lines start with a comma because the scene name is put in front of
  // them below.
  const std::vector<Case> cases = {
      {Op::Upload, true, ", Object : Caller, WWW abort, Caller Object is not exists!"},
      {Op::Upload, false, ", Object : Caller, WWW abort, Caller Object is not active!"},
      {Op::Download, true, "WWW abort, Caller Object is not active!"},
      {Op::Download, false, "WWW abort, Caller Object is not active!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    log.lines.clear();
    const Endpoint silent(Kind::Stalls);
    play({}, slowClock());
    const std::string scene = engine::SceneManager::activeSceneName();
    Outcome out;
    request(c.op, silent.url("/diam"), "", out);
    // Waits until the server has the request, so that the caller goes while a transfer is in
    // progress and not before it began.
    ASSERT_TRUE(stepUntil([&] { return silent.hits() == 1; }));
    if (c.destroy) engine::destroy(*caller);
    else caller->setActive(false);
    // A few frames let the handler notice that its caller is gone; the transfer must then be
    // dropped and the indicator hidden.
    stepFor(5);

    const std::string expected = c.op == Op::Upload ? "Scene : " + scene + c.line : c.line;
    EXPECT_EQ(log.count(expected), 1);
    EXPECT_EQ(out.calls, 0);
    EXPECT_EQ(transfersInFlight(), 0u);
    EXPECT_FALSE(indicator().activeSelf());
    EXPECT_EQ(log.count(kAlternate), 0);
    player.reset();
  }
}

TEST_F(WWWHandlerTest, TheIndicatorShowsOnlyWhileARequestThatAsksForItRuns) {
  const Endpoint silent(Kind::Stalls), quick(Kind::Answers);
  play({}, slowClock());
  ASSERT_FALSE(indicator().activeSelf());

  Outcome hidden;
  request(Op::Upload, quick.url("/tanpa"), "", hidden, false);
  // The indicator is checked inside the condition, so it is seen on each pass while the request
  // runs and not just at its end.
  ASSERT_TRUE(stepUntil([&] {
    EXPECT_FALSE(indicator().activeSelf());
    return hidden.calls > 0;
  }));

  Outcome shown;
  request(Op::Download, silent.url("/diam"), "", shown, true);
  EXPECT_TRUE(indicator().activeSelf());  // from the call on
  float before = spin();
  player->step();
  // One running request turns the circle back by 10 degrees a frame; fmod keeps the expected angle
  // within a full turn.
  EXPECT_FLOAT_EQ(spin(), std::fmod(before - 10, 360.0f));

  // Each running request turns the circle.
  Outcome silentToo;
  // This request does not ask for the indicator, yet it turns the circle too: with two running,
  // the next frame moves it by 20 degrees.
  request(Op::Download, silent.url("/diam"), "", silentToo, false);
  before = spin();
  player->step();
  EXPECT_FLOAT_EQ(spin(), std::fmod(before - 20, 360.0f));

  // A request that ends hides the indicator, which one still running with
  // showLoading shows again in its next frame.
  Outcome quickOne;
  request(Op::Upload, quick.url("/kedua"), "", quickOne, false);
  ASSERT_TRUE(stepUntil([&] { return quickOne.calls > 0; }));
  // Both stalled requests are still running at this point, so the hiding comes from the request
  // that has just ended.
  EXPECT_FALSE(indicator().activeSelf());
  player->step();
  EXPECT_TRUE(indicator().activeSelf());
}

TEST_F(WWWHandlerTest, StoppingTheRoutineDropsItsAttemptAndHidesTheIndicator) {
  const Endpoint silent(Kind::Stalls);
  play({}, slowClock());
  Outcome out;
  const engine::RoutineHandle handle = request(Op::Upload, silent.url("/diam"), "", out);
  ASSERT_TRUE(handle);
  ASSERT_TRUE(stepUntil([&] { return silent.hits() == 1; }));
  // No frame is stepped before the next two checks, so stopping must drop the transfer and hide
  // the indicator at once.
  handler().stopRoutine(handle);
  EXPECT_EQ(transfersInFlight(), 0u);
  EXPECT_FALSE(indicator().activeSelf());
  // 300 frames are 30 s of frame time, beyond the 20 s after which a request still alive would log
  // a time-out.
  stepFor(300);  // past a stall limit
  EXPECT_EQ(out.calls, 0);
  EXPECT_EQ(log.count(kTimeOut), 0);
}

TEST_F(WWWHandlerTest, AThrowingCallbackIsLoggedAndTheHandlerGoesOn) {
  const Endpoint quick(Kind::Answers);
  play({}, slowClock());
  int later = 0;
  handler().UploadHandle(
      quick.url("/a"), "", std::nullopt,
      [](const std::string&, bool) { throw std::runtime_error("callback broke"); }, *caller);
  ASSERT_TRUE(stepUntil([&] { return log.count("callback broke") == 1; }));
  // A second request on the same handler shows that the exception ended just the first one and did
  // not stop later work.
  handler().UploadHandle(
      quick.url("/b"), "", std::nullopt, [&later](const std::string&, bool) { ++later; }, *caller);
  ASSERT_TRUE(stepUntil([&] { return later == 1; }));
  // The wait above made sure that the line is in the log, so the trace check inside is reached.
  for (const auto& line : log.lines) {
    if (line.message == "callback broke") {
      EXPECT_THAT(line.stackTrace, HasSubstr("WWWHandler.callback"));
    }
  }
}

TEST_F(WWWHandlerTest, TheHandlerOrThePlayerCanGoWithRequestsInFlight) {
  for (const bool wholePlayer : {false, true}) {
    SCOPED_TRACE(wholePlayer ? "player" : "handler");
    const Endpoint silent(Kind::Stalls);
    play({}, slowClock());
    Outcome out;
    // Both requests write to the same Outcome, so a callback from either of them would make its
    // count nonzero.
    request(Op::Upload, silent.url("/diam"), "", out);
    request(Op::Download, silent.url("/diam"), "", out);
    // Both requests must have reached the server, otherwise one might be removed before it had a
    // transfer to drop.
    ASSERT_TRUE(stepUntil([&] { return silent.hits() == 2; }));
    if (wholePlayer) {
      player.reset();
    } else {
      // Destroying the handler's node leaves the player alive, so the frames that follow can show
      // that its transfers are gone too. The other round removes the player without another step.
      engine::destroy(handler().node());
      stepFor(3);
      EXPECT_EQ(transfersInFlight(), 0u);
      player.reset();
    }
    EXPECT_EQ(out.calls, 0);
  }
}

TEST_F(WWWHandlerTest, InstanceCreatesAHandlerWithoutIndicatorThatOutlivesSceneLoads) {
  const Endpoint quick(Kind::Answers);
  engine::SceneManager::registerScene("WwwNextScene",
                                      [](engine::Scene& scene) { scene.createRoot("Caller"); });
  // Builds the player from a bare scene with a single root, as the handler must be absent for
  // Instance() to have one to create.
  player = testing_support::playScene([](engine::Scene& scene) { scene.createRoot("Caller"); },
                                      slowClock());
  player->step();
  // Confirms that the scene holds no handler, or the checks below would pass on one that was
  // already there.
  ASSERT_EQ(engine::findObjectOfType<WWWHandler>(), nullptr);
  WWWHandler& created = WWWHandler::Instance();
  EXPECT_EQ(created.node().name(), "Init");
  EXPECT_EQ(&WWWHandler::Instance(), &created);

  engine::SceneManager::loadScene("WwwNextScene");
  // The scene change is given a frame to happen; afterwards the same address must come back, not a
  // second handler.
  player->step();
  EXPECT_EQ(&WWWHandler::Instance(), &created);
  // The request is made for the Caller of the new scene, showing that the handler kept from the
  // old one still works and not merely still exists.
  Outcome out;
  WWWHandler::Instance().UploadHandle(
      quick.url("/x"), "", std::nullopt,
      [&out](const std::string& text, bool success) {
        ++out.calls;
        out.text = text;
        out.success = success;
      },
      *player->find("Caller"));
  ASSERT_TRUE(stepUntil([&] { return out.calls > 0; }));
  EXPECT_TRUE(out.success);
  EXPECT_EQ(out.text, "OK");
}

}  // namespace
