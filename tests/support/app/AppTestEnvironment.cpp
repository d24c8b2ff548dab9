#include <gtest/gtest.h>

#include "app/shell/AppStartup.h"

namespace {

// The app's tests run as its program does: its settings declared, its assets
// found and the engine told who the app is, before the first test.
class AppTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    AppStartup::prepare();
    AppStartup::configureApplication();
  }
};

[[maybe_unused]] const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppTestEnvironment);

}  // namespace
