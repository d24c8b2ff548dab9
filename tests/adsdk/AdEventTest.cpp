/*
 * Checks the contract between an event and the subscriptions it hands out. A test adds listeners
 * to an AdEvent, raises it with invoke and then looks at what the listeners recorded. A listener
 * lives as long as its Subscription: letting that go, by reset or at the end of a scope, removes
 * it. The last test raises the event from a second thread, where reset also has to wait for a call
 * in progress.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "adsdk/AdEvent.h"
#include "engine/core/Component.h"
#include "support/core/LogCapture.h"

namespace {

struct Owner : engine::ComponentOf<Owner> {};

TEST(AdEventTest, ListenersRunInOrderUntilTheirSubscriptionEnds) {
  Owner first, second;
  adsdk::AdEvent<int> event;
  std::vector<std::string> heard;
  adsdk::Subscription a =
      event.addListener(first, [&](int v) { heard.push_back("a" + std::to_string(v)); });
  {
    adsdk::Subscription b =
        event.addListener(second, [&](int v) { heard.push_back("b" + std::to_string(v)); });
    event.invoke(1);
    adsdk::Subscription moved = std::move(b);  // still one listener, now held here
    event.invoke(2);
  }
  // The scope's end destroyed moved, and the second listener with it, so 3 reaches a alone.
  event.invoke(3);
  a.reset();
  event.invoke(4);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a2", "b2", "a3"}));
  EXPECT_EQ(event.listenerCount(), 0u);
  EXPECT_FALSE(a);
}

TEST(AdEventTest, ACopyStartsEmptyAndASubscriptionMayOutliveItsEvent) {
  Owner owner;
  adsdk::Subscription kept;
  int calls = 0;
  {
    adsdk::AdEvent<> event;
    kept = event.addListener(owner, [&] { ++calls; });
    const adsdk::AdEvent<> copy = event;
    copy.invoke();
    EXPECT_EQ(copy.listenerCount(), 0u);
    event.invoke();
  }
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(kept);
  kept.reset();  // the event is gone: nothing to do
}

TEST(AdEventTest, AListenerThatThrowsIsLoggedAndTheOthersStillRun) {
  testing_support::LogCapture log;
  Owner thrower, other;
  adsdk::AdEvent<> event;
  int calls = 0;
  auto a = event.addListener(thrower, [] { throw std::runtime_error("listener broke"); });
  auto b = event.addListener(other, [&] { ++calls; });
  event.invoke();
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(log.count(engine::LogType::Exception), 1);
  EXPECT_TRUE(log.contains("listener broke"));
  // The trace carries the owner's type name, which tells a reader of the log whose listener threw.
  EXPECT_NE(log.lines.back().stackTrace.find("Owner.adEvent"), std::string::npos);
}

TEST(AdEventTest, AListenerMayEndItsOwnAndOtherSubscriptionsWhileItRuns) {
  Owner owner;
  adsdk::AdEvent<> event;
  adsdk::Subscription first, second;
  int secondCalls = 0;
  // This listener ends both subscriptions in the middle of a round, so the second one, still
  // registered when invoke began, must be skipped.
  first = event.addListener(owner, [&] {
    first.reset();
    second.reset();
  });
  second = event.addListener(owner, [&] { ++secondCalls; });
  event.invoke();
  event.invoke();
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(event.listenerCount(), 0u);
}

// The guarantee the advert wrappers rest on: once reset returns, a listener
// running on another thread has finished and never runs again.
TEST(AdEventThreadTest, EndingASubscriptionWaitsForTheCallOnAnotherThread) {
  Owner owner;
  adsdk::AdEvent<> event;
  std::atomic<bool> inside{false}, finished{false};
  std::atomic<int> calls{0};
  adsdk::Subscription subscription = event.addListener(owner, [&] {
    ++calls;
    inside = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finished = true;
  });
  std::thread raiser([&] { event.invoke(); });
  while (!inside) std::this_thread::yield();
  // The raiser is inside the listener now, in its 50 ms sleep. If reset came back without waiting,
  // finished could still be false on the next line.
  subscription.reset();
  EXPECT_TRUE(finished);
  raiser.join();
  std::thread again([&] { event.invoke(); });
  again.join();
  EXPECT_EQ(calls, 1);
}

}  // namespace
