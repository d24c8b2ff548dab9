#pragma once

namespace engine {

// The user's data folder in a browser. The page mounts the browser's storage
// (IndexedDB, through emscripten's IDBFS) on kFolder and reads it in before
// the program starts; every file the app then finishes writing (DataFolder's
// rename, the moment a write is whole) is handed back to it, a sync at a time.
// Where the browser keeps nothing (storage refused), the folder lives as long
// as the page.
class BrowserStorage {
 public:
  static constexpr const char* kFolder = "/userdata";

  // kFolder becomes the data folder, and the storage hears of each write.
  static void keepDataFolder();
};

}  // namespace engine
