#include "engine/core/BrowserStorage.h"

#include <emscripten.h>

#include "engine/core/DataFolder.h"

namespace engine {

namespace {

// Hands the folder's state to IndexedDB. A write that comes while a sync is
// on its way is taken by one more sync after it.
EM_JS(void, browser_storage_sync, (), {
  const state =
      Module["engineStorage"] || (Module["engineStorage"] = {busy : false, again : false});
  if (state.busy) {
    state.again = true;
    return;
  }
  const sync = function() {
    state.busy = true;
    state.again = false;
    FS.syncfs(
        false, function(error) {
          state.busy = false;
          if (error) console.warn("The progress could not be stored in the browser: " + error);
          if (state.again) sync();
        });
  };
  sync();
});

}  // namespace

void BrowserStorage::keepDataFolder() {
  DataFolder::use(kFolder);
  DataFolder::watchWrites([](const std::filesystem::path&, DataFolder::WriteStage stage) {
    if (stage == DataFolder::WriteStage::Renamed) browser_storage_sync();
  });
}

}  // namespace engine
