#pragma once

#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/TemporaryFolder.h"

namespace testing_support {

// An empty user data folder for one test, so that what other tests saved does
// not show; the one before comes back when it goes.
class FreshDataFolder {
 public:
  FreshDataFolder() : previous_(engine::DataFolder::current().directory().string()) {
    engine::DataFolder::use(folder_.path().string());
  }
  ~FreshDataFolder() { engine::DataFolder::use(previous_); }
  FreshDataFolder(const FreshDataFolder&) = delete;
  FreshDataFolder& operator=(const FreshDataFolder&) = delete;

  engine::DataFolder folder() const { return engine::DataFolder(folder_.path()); }

 private:
  engine::TemporaryFolder folder_{"hijaiyah-fresh-data"};
  std::string previous_;
};

}  // namespace testing_support
