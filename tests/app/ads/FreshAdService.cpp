// Every test of this program starts as a fresh process would, with the ad
// service never started: AdInitializer's flag lasts for the process, so a test
// that loads a real scene would otherwise leave adverts on for the tests after
// it (ctest runs each test alone; a direct run of the program runs them all).
#include <gtest/gtest.h>

#include "app/ads/AdInitializer.h"

namespace {

class FreshAdService : public ::testing::EmptyTestEventListener {
  // Before the test's fixture exists, so no advert is alive.
  void OnTestStart(const ::testing::TestInfo&) override { AdInitializer::resetForTests(); }
};

const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshAdService);
  return true;
}();

}  // namespace
