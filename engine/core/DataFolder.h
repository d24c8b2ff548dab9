#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/AtomicFile.h"

namespace engine {

// The user's own data, what the app keeps between runs: one folder per platform
// ($XDG_DATA_HOME/NAME, else ~/.local/share/NAME; a browser mounts its storage
// there), or the one the program is told to use. Files are small, read whole and
// written whole, atomically: a crash or a power cut during a write leaves the
// last good file.
class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // The folder the program uses: the one set with use(), else the platform's.
  static DataFolder current();
  // Uses DIRECTORY from now on (--data-dir, a test's temporary folder); empty
  // goes back to the platform's folder.
  static void use(std::string directory);
  // The folder's name under the platform's data home; the app sets it at start-up.
  static void setAppName(std::string name);
  // Empty when the platform gives none (no home folder).
  static std::filesystem::path platformDirectory();

  const std::filesystem::path& directory() const { return directory_; }
  std::filesystem::path path(const std::string& name) const { return directory_ / name; }

  struct Contents {
    enum class State { Read, Missing, Unreadable };
    State state = State::Missing;
    std::string bytes;
    std::string reason;  // why it is unreadable
  };
  // Larger files are not the app's and are reported unreadable.
  static constexpr size_t kMaxFileBytes = 1 << 20;
  Contents read(const std::string& name) const;

  // Writes NAME whole through AtomicFile: a temporary file beside it, flushed to
  // the disk, renamed over the old one, then the folder flushed. Makes the folder when it is
  // missing. False, with the reason, when a step fails; NAME is then as it was.
  bool write(const std::string& name, std::string_view bytes, std::string* reason = nullptr) const;

  // Moves NAME out of the way, to NAME.damaged-YYYYMMDD-HHMMSS (or -2, -3, ...
  // when that is taken), so that a fresh one can be written and the old one
  // looked at later. The new name, or empty with the reason.
  std::string setAside(const std::string& name, std::string* reason = nullptr) const;

  // Held while a file is read, changed and written again, so that two runs of
  // the app at once lose neither's change; waits while another run holds it.
  // Where the folder cannot take a lock file (read-only, missing and not
  // makeable) it holds nothing and says why: reads still work there.
  class Lock {
   public:
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&&) = delete;
    Lock(const Lock&) = delete;
    ~Lock();
    bool held() const { return fd_ >= 0; }
    const std::string& reason() const { return reason_; }

   private:
    friend class DataFolder;
    Lock(int fd, std::string reason) : fd_(fd), reason_(std::move(reason)) {}
    int fd_;
    std::string reason_;
  };
  Lock lock() const;

  // The steps of a write. A watcher hears each of them; the last is the moment
  // a file is written, where a browser build hands its storage the change.
  using WriteStage = AtomicFile::Stage;
  using WriteWatcher = std::function<void(const std::filesystem::path& file, WriteStage stage)>;
  static void watchWrites(WriteWatcher watcher);

 private:
  bool makeDirectory(std::string* reason) const;

  std::filesystem::path directory_;
};

}  // namespace engine
