/*
 * Runs WebRequests against a local HTTP server and checks their results, errors, progress, order
 * and clean-up. The fixture starts the server and a player; a test sends requests and steps frames
 * until they are done, since a sent request moves on only as frames run. The route handlers run on
 * the server's threads and report back through the fixture's atomics and the fields under its
 * mutex. The last two suites use no player: they cover loading libcurl and sending with no player
 * running.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "engine/core/FrameDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpTransport.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestSystem.h"
#include "support/core/SceneFixture.h"
#include "support/net/FloodServer.h"
#include "support/net/LoopbackServer.h"
#include "support/net/RefusingPort.h"

using namespace engine;
using namespace std::chrono_literals;
using testing::HasSubstr;
using testing_support::driveScene;
using testing_support::LoopbackServer;
using testing_support::RefusingPort;

namespace {

constexpr size_t kBigSize = 4 * 1024 * 1024;

// Fetches a URL in a routine and notes the frame it resumed in.
class Fetcher : public ComponentOf<Fetcher> {
 public:
  // Null until fetch() first runs; the routine and the test share the request, so it outlives the
  // wait.
  std::shared_ptr<WebRequest> request;
  uint64_t resumedFrame = 0;
  std::string text;

  // Takes the URL by value: a coroutine keeps its own copy of such a parameter across its
  // suspensions, while a reference could dangle by then.
  Routine fetch(std::string url) {
    request = WebRequest::get(std::move(url));
    request->send();
    co_await waitUntilDone(*request);
    resumedFrame = Time::frameCount();
    text = request->text();
  }
};

class WebRequestTest : public testing::Test {
 protected:
  void SetUp() override {
    addRoutes(server_.server());
    ASSERT_TRUE(server_.start());
    player_ = driveScene(
        [this](Scene& scene) { fetcher_ = &scene.createRoot("fetcher").addComponent<Fetcher>(); });
  }

  void TearDown() override {
    // Lets a /slow handler that is still looping return at its next check, within about 10 ms,
    // before the server is stopped.
    releaseSlow_ = true;
    player_.reset();  // closes kept-alive connections, which the server would wait out
    // The handlers use members declared after server_, which are destroyed before it, so the
    // server has to stop here and not in its own destructor.
    server_.stop();
  }

  void addRoutes(httplib::Server& server) {
    using httplib::Request;
    using httplib::Response;
    server.Get("/hello",
               [](const Request&, Response& res) { res.set_content("hello", "text/plain"); });
    server.Get("/moved", [](const Request&, Response& res) { res.set_redirect("/hello"); });
    server.Get("/to-ftp", [this](const Request&, Response& res) {
      res.set_redirect(refusing_.url("/", "ftp"));
    });
    server.Get(R"(/status/(\d+))", [](const Request& req, Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("why it failed", "text/plain");
    });
    server.Get("/big", [](const Request&, Response& res) {
      res.set_content(std::string(kBigSize, 'x'), "application/octet-stream");
    });
    server.Post("/form", [this](const Request& req, Response& res) {
      std::lock_guard lock(mutex_);
      formBody_ = req.body;
      formType_ = req.get_header_value("Content-Type");
      formParams_ = req.params;
      res.set_content(std::to_string(req.body.size()), "text/plain");
    });
    // Counts a body of any size (parsed forms are capped at a few kilobytes).
    server.Post("/count", [](const Request&, Response& res, const httplib::ContentReader& read) {
      size_t bytes = 0;
      read([&](const char*, size_t length) {
        bytes += length;
        return true;
      });
      res.set_content(std::to_string(bytes), "text/plain");
    });
    server.Get(R"(/order/(\w+))", [this](const Request& req, Response& res) {
      std::lock_guard lock(mutex_);
      arrivals_.push_back(req.matches[1]);
      res.set_content("ok", "text/plain");
    });
    server.Get("/busy", [](const Request&, Response& res) {
      res.status = 503;
      res.set_header("Retry-After", "7");
      res.set_content("come back later", "text/plain");
    });
    server.Get("/to-busy", [](const Request&, Response& res) {
      res.set_header("Retry-After", "99");
      res.set_redirect("/busy");
    });
    server.Get("/slow", [this](const Request&, Response& res) {
      // Tells the test that the request has reached the server; it then stays open until released,
      // for 1000 * 10 ms = 10 s at most, so that a failed test cannot hang here.
      slowArrived_ = true;
      for (int i = 0; i < 1000 && !releaseSlow_; ++i) std::this_thread::sleep_for(10ms);
      res.set_content("late", "text/plain");
    });
  }

  std::string url(const std::string& path) const { return server_.url(path); }
  HttpTransport& transport() { return *WebRequestSystem::current()->transport(); }

  // Frame by frame on the fixed clock; the pause between frames lets the
  // server's thread run and makes the bound at least ten seconds of real time.
  bool stepUntil(const std::function<bool()>& condition, int maxFrames = 10000) {
    // The condition is checked before the first frame and once more after the loop, so it must
    // bear being called again after it has turned true.
    for (int frame = 0; frame < maxFrames && !condition(); ++frame) {
      player_->step();
      std::this_thread::sleep_for(1ms);
    }
    return condition();
  }
  bool finish(const WebRequest& request) {
    return stepUntil([&] { return request.isDone(); });
  }

  LoopbackServer server_;
  RefusingPort refusing_;
  std::unique_ptr<FrameDriver> player_;
  // Belongs to the scene of the first player; tests that replace player_ must not use it
  // afterwards.
  Fetcher* fetcher_ = nullptr;
  std::atomic<bool> slowArrived_ = false;
  std::atomic<bool> releaseSlow_ = false;
  // Guards the form fields and arrivals_ below.
  std::mutex mutex_;
  std::string formBody_;
  std::string formType_;
  httplib::Params formParams_;
  std::vector<std::string> arrivals_;
};

TEST_F(WebRequestTest, GetDeliversTheBodyAsTextAndBytesAndFollowsRedirects) {
  for (const char* path : {"/hello", "/moved"}) {
    SCOPED_TRACE(path);
    auto request = WebRequest::get(url(path));
    request->send();
    EXPECT_FALSE(request->isDone());  // nothing moves until a frame runs
    ASSERT_TRUE(finish(*request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello");
    const auto data = request->data();
    EXPECT_EQ(std::string(data.begin(), data.end()), "hello");
  }
}

TEST_F(WebRequestTest, PostSendsTheFormUrlEncodedUtf8InOrder) {
  // The expected body shows the rules: a space becomes +, a real + becomes %2B, even ~ is escaped
  // as %7E, Arabic goes as UTF-8 bytes in hex, so the first letter is %D8%AD, and an empty value
  // still leaves "kosong=".
  const std::string arabic = "حروف هجائية";
  const std::string reserved = "a&b=c+d %/?#;~";
  auto request =
      WebRequest::post(url("/form"), {{"huruf", arabic}, {"q", reserved}, {"kosong", ""}});
  request->send();
  ASSERT_TRUE(finish(*request));
  EXPECT_EQ(request->error(), "");

  std::lock_guard lock(mutex_);
  EXPECT_EQ(formType_, "application/x-www-form-urlencoded");
  EXPECT_EQ(formBody_,
            "huruf=%D8%AD%D8%B1%D9%88%D9%81+%D9%87%D8%AC%D8%A7%D8%A6%D9%8A%D8%A9"
            "&q=a%26b%3Dc%2Bd+%25%2F%3F%23%3B%7E&kosong=");
  // Params is sorted by key, so this checks only the decoded values; the order is held by the raw
  // body above.
  const httplib::Params expected = {{"huruf", arabic}, {"q", reserved}, {"kosong", ""}};
  EXPECT_EQ(formParams_, expected);
}

TEST_F(WebRequestTest, ErrorStatusGivesTheStandardStatusLineAndKeepsTheBody) {
  // 499 and 599 have no standard phrase, so they get the general one of their class.
  const std::vector<std::pair<int, std::string>> cases = {
      {404, "HTTP/1.1 404 Not Found"},         {500, "HTTP/1.1 500 Internal Server Error"},
      {429, "HTTP/1.1 429 Too Many Requests"}, {499, "HTTP/1.1 499 Client Error"},
      {599, "HTTP/1.1 599 Server Error"},
  };
  for (const auto& [status, expected] : cases) {
    SCOPED_TRACE(status);
    auto request = WebRequest::get(url("/status/" + std::to_string(status)));
    request->send();
    ASSERT_TRUE(finish(*request));
    // The transfer itself went through; the status alone makes it an error, and the body stays
    // readable.
    EXPECT_EQ(request->error(), expected);
    EXPECT_EQ(request->responseCode(), status);
    EXPECT_EQ(request->text(), "why it failed");
  }
}

// Curl's own text for CODE, from the library the transport opens.
std::string curlText(CURLcode code) {
  // The wording differs between libcurl versions, so it is asked for, not written out.
  const CurlLibrary* curl = CurlLibrary::get();
  return curl ? curl->easy_strerror(code) : "libcurl missing";
}

TEST_F(WebRequestTest, RefusedConnectionGivesCurlsMessage) {
  auto request = WebRequest::get(refusing_.url());
  request->send();
  ASSERT_TRUE(finish(*request));
  EXPECT_THAT(request->error(), HasSubstr(curlText(CURLE_COULDNT_CONNECT)));
  EXPECT_EQ(request->responseCode(), 0);
}

TEST_F(WebRequestTest, UnusableUrlsEndWithAClearError) {
  // The first four are turned down before a transfer starts; the two malformed http URLs pass the
  // scheme check and fail with curl's message. finish() serves both, as it also accepts a request
  // that is done before any frame.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "Request not sent: the URL is empty"},
      {"ftp://127.0.0.1/x", "Request not sent: only http and https URLs are allowed"},
      {"file:///etc/passwd", "Request not sent: only http and https URLs are allowed"},
      {"127.0.0.1/hello", "Request not sent: only http and https URLs are allowed"},
      {"http://", curlText(CURLE_URL_MALFORMAT)},
      {"http://bad host/", curlText(CURLE_URL_MALFORMAT)},
      {url("/to-ftp"), "Protocol \"ftp\" not supported"},  // redirects stay on http(s)
  };
  for (const auto& [address, expected] : cases) {
    SCOPED_TRACE(address);
    auto request = WebRequest::get(address);
    request->send();
    ASSERT_TRUE(finish(*request));
    EXPECT_THAT(request->error(), HasSubstr(expected));
  }
}

TEST_F(WebRequestTest, AbortEndsARequestInFlightAtOnce) {
  auto request = WebRequest::get(url("/slow"));
  request->send();
  // Waiting for the server to see the request makes sure that the abort hits a running transfer
  // and not one still to be started.
  ASSERT_TRUE(stepUntil([&] { return slowArrived_.load(); }));
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(transport().activeCount(), 1u);

  request->abort();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "Request aborted");
  EXPECT_EQ(transport().activeCount(), 0u);
  player_->stepFrames(3);
  EXPECT_EQ(request->error(), "Request aborted");
}

TEST_F(WebRequestTest, TimeoutEndsASlowRequestWithCurlsMessage) {
  auto request = WebRequest::get(url("/slow"));
  request->setTimeout(0.2).send();
  ASSERT_TRUE(finish(*request));
  EXPECT_THAT(request->error(), HasSubstr("timed out"));
}

TEST_F(WebRequestTest, ProgressNeverFallsAndReachesOneWhenDone) {
  const std::vector<std::shared_ptr<WebRequest>> requests = {
      WebRequest::get(url("/big")),
      WebRequest::post(url("/count"), {{"payload", std::string(kBigSize, 'y')}}),
  };
  for (const auto& request : requests) {
    SCOPED_TRACE(request->url());
    EXPECT_EQ(request->progress(), 0.0f);
    request->send();
    float last = 0;
    ASSERT_TRUE(stepUntil([&] {
      EXPECT_GE(request->progress(), last);
      last = request->progress();
      return request->isDone();
    }));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->progress(), 1.0f);
  }
  EXPECT_EQ(requests[0]->text().size(), kBigSize);
  // The y's need no escaping, so the server counts the 8 bytes of "payload=" plus 4194304, which
  // makes 4194312.
  EXPECT_EQ(requests[1]->text(), std::to_string(std::string("payload=").size() + kBigSize));
}

// A huge answer, announced or not, is read only up to the limit: the
// transfer stops there instead of holding (or even reading) the rest.
TEST_F(WebRequestTest, AnAnswerPastItsLimitIsCutAndTheTransferStops) {
  testing_support::FloodServer flood;
  ASSERT_TRUE(flood.start());
  constexpr uint64_t kLimit = 1000;
  for (const char* path : {"/chunked", "/length"}) {
    SCOPED_TRACE(path);
    auto request = WebRequest::get(flood.url(path));
    request->setMaxResponseBytes(kLimit).send();
    ASSERT_TRUE(finish(*request));
    // Being cut is not a failure: the error stays empty, the status is kept and responseCut()
    // tells.
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_TRUE(request->responseCut());
    EXPECT_EQ(request->text(), std::string(kLimit, 'f'));
    EXPECT_EQ(transport().activeCount(), 0u);
  }
  // The socket buffers hold a few megabytes at most of what was sent.
  EXPECT_LT(flood.bytesWritten(), size_t{64} * 1024 * 1024);

  // An answer of exactly the limit, 5 bytes of 5, is whole and not cut.
  auto small = WebRequest::get(url("/hello"));
  small->setMaxResponseBytes(5).send();
  ASSERT_TRUE(finish(*small));
  EXPECT_FALSE(small->responseCut());
  EXPECT_EQ(small->text(), "hello");
}

TEST_F(WebRequestTest, TheAnswersHeadersAreReadInAnyLetterCaseAfterRedirects) {
  auto request = WebRequest::get(url("/to-busy"));
  request->send();
  ASSERT_TRUE(finish(*request));
  EXPECT_EQ(request->responseCode(), 503);
  EXPECT_EQ(request->responseHeader("Retry-After"), "7");  // not the redirect's 99
  EXPECT_EQ(request->responseHeader("retry-after"), "7");
  EXPECT_EQ(request->responseHeader("X-Missing"), "");
}

TEST_F(WebRequestTest, RoutineResumesInTheFrameTheRequestIsDone) {
  fetcher_->startRoutine(fetcher_->fetch(url("/hello")));
  uint64_t doneFrame = 0;
  ASSERT_TRUE(stepUntil([&] {
    // Checked after each frame, so doneFrame is the frame in which the request was first seen
    // done; a routine resumed one frame later would note a higher number. The first check comes
    // before any frame, so startRoutine() must run fetch() up to its wait at once, or request
    // would still be null.
    if (!doneFrame && fetcher_->request->isDone()) doneFrame = Time::frameCount();
    return fetcher_->resumedFrame != 0;
  }));
  EXPECT_EQ(fetcher_->resumedFrame, doneFrame);
  EXPECT_EQ(fetcher_->text, "hello");
}

TEST_F(WebRequestTest, DroppingARequestInFlightReleasesItsTransfer) {
  auto request = WebRequest::get(url("/slow"));
  request->send();
  ASSERT_TRUE(stepUntil([&] { return slowArrived_.load(); }));
  ASSERT_EQ(transport().activeCount(), 1u);
  // This is the only reference the test holds; the transfer must not keep the request alive, and
  // the count falls without a frame.
  request.reset();
  EXPECT_EQ(transport().activeCount(), 0u);
  player_->stepFrames(3);
}

TEST_F(WebRequestTest, RequestsInFlightEndWithAnErrorWhenThePlayerGoes) {
  auto request = WebRequest::get(url("/slow"));
  request->send();
  // The routine is left suspended in its wait when the scene goes, while the plain request
  // outlives the player in this test's hands.
  fetcher_->startRoutine(fetcher_->fetch(url("/slow")));
  ASSERT_TRUE(stepUntil([&] { return slowArrived_.load(); }));
  player_.reset();
  EXPECT_TRUE(request->isDone());
  EXPECT_THAT(request->error(), HasSubstr("aborted"));
  request->abort();  // the transport is gone; nothing to cancel
  EXPECT_THAT(request->error(), HasSubstr("aborted"));
}

TEST_F(WebRequestTest, ABusyTransportStartsWaitingRequestsByPriorityThenByAge) {
  using Priority = WebRequest::Priority;
  // The factory must stay in place until the first send, which makes the system, and be cleared
  // after it so that other tests get the usual transport.
  WebRequestSystem::setTransportFactory([] { return std::make_unique<CurlTransport>(1); });
  player_.reset();  // one player at a time
  player_ = driveScene([](Scene&) {});
  auto slow = WebRequest::get(url("/slow"));
  slow->send();  // makes this player's system, with its one slot
  WebRequestSystem::setTransportFactory({});
  ASSERT_TRUE(stepUntil([&] { return slowArrived_.load(); }));

  const std::vector<std::pair<std::string, Priority>> queued = {{"a", Priority::Normal},
                                                                {"b", Priority::Low},
                                                                {"c", Priority::High},
                                                                {"d", Priority::Normal},
                                                                {"e", Priority::High}};
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const auto& [name, priority] : queued) {
    requests.push_back(WebRequest::get(url("/order/" + name)));
    requests.back()->setPriority(priority).send();
  }
  // Waiting requests count as active: the slow one and the five queued.
  EXPECT_EQ(transport().activeCount(), 6u);
  player_->stepFrames(3);
  {
    // The lock lives only in this block: the /order handlers need it, and holding it while
    // stepping would keep them from answering.
    std::lock_guard lock(mutex_);
    EXPECT_TRUE(arrivals_.empty());  // the slot is still taken
  }

  releaseSlow_ = true;
  ASSERT_TRUE(stepUntil([&] {
    return std::all_of(requests.begin(), requests.end(), [](auto& r) { return r->isDone(); });
  }));
  std::lock_guard lock(mutex_);
  // With one slot the requests arrive in the order they start: High c and e, Normal a and d, then
  // Low b, each pair in the order of sending.
  EXPECT_EQ(arrivals_, (std::vector<std::string>{"c", "e", "a", "d", "b"}));
}

TEST_F(WebRequestTest, AWaitingRequestCanBeAbortedOrDroppedBeforeItStarts) {
  WebRequestSystem::setTransportFactory([] { return std::make_unique<CurlTransport>(1); });
  player_.reset();  // one player at a time
  player_ = driveScene([](Scene&) {});
  auto slow = WebRequest::get(url("/slow"));
  slow->send();
  WebRequestSystem::setTransportFactory({});
  auto aborted = WebRequest::get(url("/order/aborted"));
  auto dropped = WebRequest::get(url("/order/dropped"));
  auto kept = WebRequest::get(url("/order/kept"));
  for (auto* request : {&aborted, &dropped, &kept}) (*request)->send();
  ASSERT_EQ(transport().activeCount(), 4u);

  aborted->abort();
  dropped.reset();
  EXPECT_EQ(aborted->error(), "Request aborted");
  EXPECT_EQ(transport().activeCount(), 2u);
  releaseSlow_ = true;
  ASSERT_TRUE(finish(*kept));
  std::lock_guard lock(mutex_);
  // The other two were sent before kept at the same priority, so either would have arrived ahead
  // of it had it still been queued.
  EXPECT_EQ(arrivals_, (std::vector<std::string>{"kept"}));
}

// libcurl is opened on the first request: a missing file, or one that is not
// libcurl, is a clear reason, never a crash.
TEST(CurlLibraryTest, AFileThatIsNotLibcurlGivesAClearReason) {
  // The first file cannot be opened at all; the second is the C library, which opens but lacks
  // curl's functions, so each failure has its own reason.
  const std::pair<const char*, const char*> cases[] = {
      {"libhijaiyah-no-such-library.so.4", "cannot open libcurl: "},
      {"libc.so.6", "libcurl has no curl_global_init"},
  };
  for (const auto& [file, reason] : cases) {
    CurlLibrary library{};
    std::string problem;
    EXPECT_FALSE(library.load(file, problem)) << file;
    EXPECT_THAT(problem, HasSubstr(reason)) << file;
  }
  std::string problem;
  EXPECT_NE(CurlLibrary::get(&problem), nullptr) << problem;
}

TEST(WebRequestWithoutPlayerTest, SendEndsAtOnceWithAClearError) {
  // A player left over from another test would let send() go ahead, so its absence is checked
  // first; the WebRequestTest fixture cannot be used here, as it starts one.
  ASSERT_EQ(Runtime::current(), nullptr);
  auto request = WebRequest::get("http://127.0.0.1/");
  request->send();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "Request not sent: no player is running");
}

}  // namespace
