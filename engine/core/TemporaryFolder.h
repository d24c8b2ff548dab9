#pragma once

#include <filesystem>
#include <string>

namespace engine {

// A fresh, empty folder under the system's temporary folder, removed with
// everything in it when this goes.
class TemporaryFolder {
 public:
  // PREFIX begins the folder's name. Throws std::runtime_error when it cannot be made.
  explicit TemporaryFolder(const std::string& prefix);
  ~TemporaryFolder();
  TemporaryFolder(TemporaryFolder&& other) noexcept;
  TemporaryFolder& operator=(TemporaryFolder&&) = delete;
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine
