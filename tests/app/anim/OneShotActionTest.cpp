/*
 * Checks the life of a stored callback tied to an owner node: set stores it, run calls it once and
 * clears it even if it throws, and the end of the owner empties it. Each test makes its own nodes
 * and actions, so no state passes between them and no scene or player is needed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/anim/OneShotAction.h"
#include "engine/core/Node.h"
#include "support/core/LogCapture.h"

namespace {

using Lumovara::OneShotAction;

TEST(OneShotActionTest, RunsOnceAndIsClearedAfterItReturns) {
  auto owner = engine::Node::create("owner");
  OneShotAction action("OnCompleteEvent");
  int runs = 0;
  bool setWhileRunning = false;
  action.set(*owner, [&] {
    ++runs;
    setWhileRunning = action.isSet();
    // A new action set from inside is cleared with the running one.
    action.set(*owner, [&] { runs += 100; });
  });
  action.run();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(setWhileRunning);
  EXPECT_FALSE(action.isSet());
  // The inner action would add 100 here, making runs 101, had it outlived the run that set it.
  action.run();
  EXPECT_EQ(runs, 1);
}

TEST(OneShotActionTest, AnActionWhoseOwnerIsGoneNeverRuns) {
  auto owner = engine::Node::create("owner");
  OneShotAction action("OnCompleteEvent");
  int runs = 0;
  action.set(*owner, [&] { ++runs; });
  owner.reset();
  EXPECT_FALSE(action.isSet());
  action.run();
  EXPECT_EQ(runs, 0);
}

TEST(OneShotActionTest, AThrowingActionIsLoggedAndCleared) {
  testing_support::LogCapture log;
  auto owner = engine::Node::create("owner");
  OneShotAction action("OnTurnAwayComplete");
  action.set(*owner, [] { throw std::runtime_error("broken action"); });
  action.run();
  EXPECT_TRUE(log.contains("broken action"));
  EXPECT_EQ(log.count(engine::LogType::Exception), 1);
  EXPECT_FALSE(action.isSet());
}

TEST(OneShotActionTest, ACopyStartsEmpty) {
  auto owner = engine::Node::create("owner");
  OneShotAction action("OnCompleteEvent");
  action.set(*owner, [] {});
  // Copying leaves the source set, so the callback stays with one holder.
  const OneShotAction copy(action);
  EXPECT_FALSE(copy.isSet());
  EXPECT_TRUE(action.isSet());
}

}  // namespace
