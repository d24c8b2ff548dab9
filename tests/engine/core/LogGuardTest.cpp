// Listeners that throw, or log while they handle a line, must not break a frame
// or loop without end.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "support/core/LogCapture.h"
#include "support/core/Program.h"
#include "support/core/SceneFixture.h"

using namespace engine;
using testing_support::driveScene;
using testing_support::LogCapture;

namespace {

// Removes the listener with the test, whatever the test does.
struct ScopedListener {
  // The destructor needs this number to take off this listener and no other.
  int id;
  // The listeners passed in capture locals of the test by reference, so declare this after those
  // locals: destruction runs in reverse order and takes the listener off before what it captured
  // is gone.
  explicit ScopedListener(Log::Listener listener) : id(Log::addListener(std::move(listener))) {}
  ~ScopedListener() { Log::removeListener(id); }
};

class Ticker : public ComponentOf<Ticker> {
 public:
  int updates = 0;
  void update() override {
    ++updates;
    Log::info("tick");
  }
};

TEST(LogGuardTest, ThrowingListenerIsReportedOnceAndFramesGoOn) {
  Ref<Ticker> ticker;
  auto player =
      driveScene([&](Scene& scene) { ticker = &scene.createRoot("t").addComponent<Ticker>(); });
  testing_support::TempDir dir;
  const std::string file = (dir.path() / "log.txt").string();
  ASSERT_TRUE(Log::setFile(file));
  int calls = 0;
  {
    ScopedListener throwing([&](const std::string& message, const std::string&, LogType) {
      // calls++ runs just for "tick" lines because && stops early, so the first frame's line
      // throws and the second one's finds calls at 1 and passes.
      if (message == "tick" && calls++ == 0) throw std::runtime_error("listener broke");
    });
    LogCapture others;
    player->step();
    player->step();
    EXPECT_EQ(ticker->updates, 2);
    EXPECT_EQ(others.count(LogType::Exception), 0);  // never fed back to listeners
  }
  Log::setFile("");
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t reports = 0;
  // Each search starts one character past the last hit, so it moves on until npos; one throw must
  // leave one report in the file.
  for (size_t at = text.find("listener broke"); at != std::string::npos;
       at = text.find("listener broke", at + 1))
    ++reports;
  EXPECT_EQ(reports, 1u);
}

TEST(LogGuardTest, ListenerThatLogsWhileHandlingAnErrorAddsExactlyOneLine) {
  int reactions = 0;
  // The reporter is registered before the capture. For "X" it runs first and logs its own line,
  // which reaches the capture before "X" does. That inner line is an error too, and would set the
  // reporter off again if it were handed back to it.
  ScopedListener reporter([&](const std::string& message, const std::string&, LogType type) {
    if (type != LogType::Error) return;
    ++reactions;
    Log::error("could not report: " + message);
  });
  LogCapture log;
  Log::error("X");
  EXPECT_EQ(reactions, 1);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].message, "could not report: X");  // the inner line, heard by the others
  EXPECT_EQ(log.lines[1].message, "X");
}

// App code that throws from each kind of callback, std::exception or not.
class Thrower : public ComponentOf<Thrower> {
 public:
  Event<> poked;
  void start() override {
    // The listener and the timer are set up before the throw below, which ends start(); the test
    // relies on both outliving it.
    poked.addListener(*this, [] { throw 42; });
    invoke("Boom", 0.05, [] { throw std::runtime_error("boom"); });
    throw std::logic_error("cannot start");
  }
};

TEST(LogGuardTest, ACallbackThatThrowsIsNamedByItsOwnersTypeAndItsHook) {
  LogCapture log;
  auto player =
      driveScene([](Scene& scene) { scene.createRoot("thrower").addComponent<Thrower>(); });
  player->step();  // start
  player->find("thrower")->getComponent<Thrower>()->poked.invoke();
  // 0.2 s is past the timer's 0.05 s delay, so "Boom" comes due within these frames.
  player->stepSeconds(0.2);
  const std::pair<const char*, const char*> expected[] = {
      {"cannot start", "Thrower.start at thrower"},
      {"an exception that is not a std::exception", "Thrower.event at thrower"},
      {"boom", "Thrower.timer Boom at thrower"},
  };
  for (const auto& [message, trace] : expected) {
    const auto line = std::find_if(log.lines.begin(), log.lines.end(), [&](const auto& l) {
      return l.type == LogType::Exception && l.message.find(message) != std::string::npos;
    });
    ASSERT_NE(line, log.lines.end()) << message;
    EXPECT_NE(line->stackTrace.find(trace), std::string::npos) << line->stackTrace;
  }
  // The total catches a callback reported twice, which the search above, content with the first
  // match, would miss.
  EXPECT_EQ(log.count(LogType::Exception), 3);
}

TEST(LogGuardTest, AssertLevelIsWrittenAndHeard) {
  LogCapture log;
  Log::assertion("a check failed");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].type, LogType::Assert);
  EXPECT_STREQ(logTypeName(LogType::Assert), "assert");
}

}  // namespace
