// Every test and benchmark program keeps the user's data in a temporary folder
// of its own, and so do the programs it runs (through HIJAIYAH_DATA_DIR): none
// can touch the real user's progress.
#include <cstdlib>

#include "engine/core/DataFolder.h"
#include "engine/core/TemporaryFolder.h"

namespace {

struct TestDataFolder {
  engine::TemporaryFolder folder{"hijaiyah-test-data"};
  TestDataFolder() {
    engine::DataFolder::use(folder.path().string());
    ::setenv("HIJAIYAH_DATA_DIR", folder.path().c_str(), 1);
  }
};

const TestDataFolder testDataFolder;

}  // namespace
