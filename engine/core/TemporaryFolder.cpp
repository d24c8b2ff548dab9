/*
 * Makes a uniquely named folder and owns it through path_: while that is not empty, the destructor
 * removes the folder.
 */
#include "engine/core/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace engine {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  std::error_code error;
  std::string pattern =
      (std::filesystem::temp_directory_path(error) / (prefix + "-XXXXXX")).string();
  if (error) pattern = "/tmp/" + prefix + "-XXXXXX";
  // mkdtemp() replaces the six X's in place, so pattern then holds the real name.
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary folder " + pattern + ": " +
                             std::strerror(errno));
  path_ = pattern;
}

TemporaryFolder::TemporaryFolder(TemporaryFolder&& other) noexcept : path_(std::move(other.path_)) {
  // A moved-from path has no guaranteed value; clearing it keeps the old object from deleting the
  // folder.
  other.path_.clear();
}

TemporaryFolder::~TemporaryFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace engine
