#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {
std::string systemError() { return std::strerror(errno); }

// The process's file mode mask, read once: reading it means setting it.
mode_t fileModeMask() {
  static const mode_t mask = [] {
    const mode_t old = ::umask(0);
    ::umask(old);
    return old;
  }();
  return mask;
}

// True for a path that exists as something other than a regular file.
bool isSpecialFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}
}  // namespace

AtomicFile::AtomicFile(std::string path, Watcher watcher)
    : path_(std::move(path)), watcher_(std::move(watcher)) {
  if (isSpecialFile(path_)) {
    stream_ = std::fopen(path_.c_str(), "wb");
    if (!stream_) fail("cannot open it for writing: " + systemError());
    return;
  }
  std::vector<char> name(path_.begin(), path_.end());
  for (const char c : std::string_view(".tmp-XXXXXX")) name.push_back(c);
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    fail("cannot make a file beside it: " + systemError());
    return;
  }
  temporary_ = name.data();
  // mkstemp makes the file for its owner alone; it gets the mode a plain open
  // would give, and its owner may always read and write it (a browser's file
  // system masks everything by default, which would leave a file no one can read).
  ::fchmod(fd, (0666 & ~fileModeMask()) | S_IRUSR | S_IWUSR);
  stream_ = ::fdopen(fd, "wb");
  if (!stream_) {
    ::close(fd);
    fail("cannot open it for writing: " + systemError());
    return;
  }
  tell(Stage::TemporaryOpened);
}

void AtomicFile::tell(Stage stage) const {
  if (watcher_) watcher_(stage);
}

// The rename itself lasts only once the folder's entry is on the disk.
void AtomicFile::flushFolder() const {
  std::string folder = path_.substr(0, path_.find_last_of('/') + 1);
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

AtomicFile::~AtomicFile() {
  if (!committed_) discard();
}

void AtomicFile::fail(const std::string& what) {
  if (error_.empty()) error_ = what;
}

void AtomicFile::discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool AtomicFile::write(std::string_view bytes) {
  if (!stream_) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
    fail("cannot write it: " + systemError());
  return ok();
}

bool AtomicFile::commit() {
  if (!stream_) return false;
  if (std::ferror(stream_)) fail("cannot write it");
  if (std::fflush(stream_) != 0) fail("cannot write it: " + systemError());
  if (ok()) tell(Stage::TemporaryWritten);
  // A device or pipe is not flushed to a disk.
  if (!temporary_.empty() && ::fsync(::fileno(stream_)) != 0)
    fail("cannot flush it to the disk: " + systemError());
  const int closed = std::fclose(stream_);
  stream_ = nullptr;
  if (closed != 0) fail("cannot write it: " + systemError());
  if (ok()) tell(Stage::TemporaryFlushed);
  if (ok() && !temporary_.empty() && std::rename(temporary_.c_str(), path_.c_str()) != 0)
    fail("cannot put it in place: " + systemError());
  if (!ok()) {
    discard();
    return false;
  }
  if (!temporary_.empty()) flushFolder();
  temporary_.clear();
  committed_ = true;
  tell(Stage::Renamed);
  return true;
}

}  // namespace engine
