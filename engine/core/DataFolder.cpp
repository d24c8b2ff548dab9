/*
 * Resolves the user's data folder and reads, writes, sets aside and locks files in it. The folder
 * choice, app name and write watcher are shared by the whole process behind one mutex, while a
 * DataFolder object holds just its own path, fixed when it is made. Writing goes through
 * AtomicFile, whose stages are passed on to the watcher. To change a file, hold lock() across the
 * read and the write, because neither takes the lock itself.
 */
#include "engine/core/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/core/Time.h"

namespace engine {

namespace {

// The mutex guards every other field and is not recursive, so functions here copy what they need
// and release it before calling anything that may lock again.
struct FolderChoice {
  std::mutex mutex;
  std::string directory;  // empty: the platform's
  std::string appName = "app";
  DataFolder::WriteWatcher watcher;
};

FolderChoice& choice() {
  static FolderChoice state;
  return state;
}

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Closes a descriptor when it goes out of scope.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return fd_; }
  // Closes it now; false when the close reports a failed write.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

void tell(const std::filesystem::path& file, DataFolder::WriteStage stage) {
  DataFolder::WriteWatcher watcher;
  {
    std::lock_guard lock(choice().mutex);
    // Copied under the lock and called outside it, so a watcher may itself call DataFolder
    // functions that take the mutex.
    watcher = choice().watcher;
  }
  if (watcher) watcher(file, stage);
}

}  // namespace

DataFolder DataFolder::current() {
  std::string directory;
  {
    std::lock_guard lock(choice().mutex);
    // The lock ends with this block because platformDirectory() below takes the same mutex;
    // holding it there would deadlock.
    directory = choice().directory;
  }
  return DataFolder(directory.empty() ? platformDirectory() : std::filesystem::path(directory));
}

void DataFolder::use(std::string directory) {
  std::lock_guard lock(choice().mutex);
  choice().directory = std::move(directory);
}

void DataFolder::setAppName(std::string name) {
  std::lock_guard lock(choice().mutex);
  choice().appName = std::move(name);
}

std::filesystem::path DataFolder::platformDirectory() {
  std::string name;
  {
    std::lock_guard lock(choice().mutex);
    name = choice().appName;
  }
  // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / name;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / name;
  return {};
}

DataFolder::Contents DataFolder::read(const std::string& name) const {
  Contents contents;
  const std::filesystem::path file = path(name);
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    // A missing file or parent folder is an ordinary answer, not an error: the state stays Missing
    // and no reason is given.
    if (errno == ENOENT || errno == ENOTDIR) return contents;
    contents.state = Contents::State::Unreadable;
    contents.reason = systemError("cannot look at " + file.string());
    return contents;
  }
  // Unreadable is assumed from here on, so each early return needs to set only its reason; the
  // state becomes Read once the end of the file is reached.
  contents.state = Contents::State::Unreadable;
  if (S_ISDIR(info.st_mode)) {
    contents.reason = file.string() + " is a folder, not a file";
    return contents;
  }
  if (static_cast<size_t>(info.st_size) > kMaxFileBytes) {
    contents.reason = file.string() + " is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return contents;
  }
  FileHandle fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    contents.reason = systemError("cannot open " + file.string());
    return contents;
  }
  char buffer[8192];
  while (true) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    // A signal interrupted the read before any data came, so it is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      contents.reason = systemError("cannot read " + file.string());
      contents.bytes.clear();
      return contents;
    }
    if (got == 0) break;
    contents.bytes.append(buffer, static_cast<size_t>(got));
    // The file may have grown since stat, so the limit is checked again as the bytes arrive. On
    // failure they are cleared, so no caller sees part of a file.
    if (contents.bytes.size() > kMaxFileBytes) {
      contents.reason =
          file.string() + " is larger than " + std::to_string(kMaxFileBytes) + " bytes";
      contents.bytes.clear();
      return contents;
    }
  }
  contents.state = Contents::State::Read;
  return contents;
}

bool DataFolder::makeDirectory(std::string* reason) const {
  // An empty path means neither a chosen folder nor a platform one.
  if (directory_.empty()) {
    if (reason) *reason = "there is no folder for the user's data (no home folder)";
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(directory_, error);
  if (error || !std::filesystem::is_directory(directory_, error)) {
    if (reason) *reason = "cannot make the folder " + directory_.string() + ": " + error.message();
    return false;
  }
  return true;
}

bool DataFolder::write(const std::string& name, std::string_view bytes, std::string* reason) const {
  if (!makeDirectory(reason)) return false;
  const std::filesystem::path file = path(name);
  // The lambda holds FILE by reference, so FILE has to be declared before OUT and outlive it.
  AtomicFile out(file.string(), [&file](AtomicFile::Stage stage) { tell(file, stage); });
  // commit() runs only after a full write; otherwise OUT's destructor removes the temporary file.
  if (out.write(bytes) && out.commit()) return true;
  if (reason) *reason = "cannot write " + file.string() + ": " + out.error();
  return false;
}

std::string DataFolder::setAside(const std::string& name, std::string* reason) const {
  const std::string base = name + ".damaged-" + Time::localNow("%Y%m%d-%H%M%S");
  std::string aside = base;
  // Tries the plain name first, then -2, -3 and so on. Each pass tests the name built by the one
  // before: n = 2 tests the base and, if that is taken, builds "-2", which n = 3 tests. The last
  // name tried is "-1000".
  for (int n = 2;; ++n) {
    std::error_code error;
    if (!std::filesystem::exists(path(aside), error) && !error) break;
    if (error || n > 1000) {
      if (reason)
        *reason = error ? "cannot look in " + directory_.string() + ": " + error.message()
                        : "too many damaged copies of " + name + " in " + directory_.string();
      return {};
    }
    aside = base + "-" + std::to_string(n);
  }
  // A rename within one folder moves the file without copying its bytes.
  if (::rename(path(name).c_str(), path(aside).c_str()) != 0) {
    if (reason) *reason = systemError("cannot move " + path(name).string() + " aside");
    return {};
  }
  return aside;
}

DataFolder::Lock DataFolder::lock() const {
  std::string reason;
  if (!makeDirectory(&reason)) return Lock(-1, reason);
  // The lock sits on a file of its own because write() replaces the data file by rename, and a
  // lock on that would stay with the old file.
  const std::filesystem::path file = path(".lock");
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Lock(-1, systemError("cannot open " + file.string()));
  int locked;
  // Blocks until the other holder lets go; a signal only restarts the wait.
  do locked = ::flock(fd, LOCK_EX);
  while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // The reason is taken before close, which may change errno.
    const std::string why = systemError("cannot lock " + file.string());
    ::close(fd);
    return Lock(-1, why);
  }
  return Lock(fd, {});
}

DataFolder::Lock::Lock(Lock&& other) noexcept : fd_(other.fd_), reason_(std::move(other.reason_)) {
  // The moved-from object must give up the descriptor, or its destructor would release the lock
  // while the new owner still relies on it.
  other.fd_ = -1;
}

DataFolder::Lock::~Lock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

// There is one watcher for the process: a new one replaces the last, and an empty one ends the
// watching.
void DataFolder::watchWrites(WriteWatcher watcher) {
  std::lock_guard lock(choice().mutex);
  choice().watcher = std::move(watcher);
}

}  // namespace engine
