#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// An asset or file whose bytes cannot be had. what() names the path and why;
// reason() and detail() let a loader say it in its own words.
class AssetError : public std::runtime_error {
 public:
  enum class Reason { Missing, Folder, TooLarge, Unreadable };
  AssetError(Reason reason, const std::string& path, const std::string& detail);
  Reason reason() const { return reason_; }
  // "no such file", "it is a folder", "it is larger than 1048576 bytes", ...
  const std::string& detail() const { return detail_; }

 private:
  Reason reason_;
  std::string detail_;
};

// The app's assets (authored content, fonts, clips), read as bytes through
// one function, so that every platform needs only its own root: the folder
// "assets" beside the program on a desktop, the preloaded file system's
// "/assets" in a browser build, a phone package's own. A folder set at
// start-up (the app's own choice, a test's folder) wins over the platform's.
class Assets {
 public:
  using Bytes = std::vector<uint8_t>;
  static constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

  // The bytes of the asset at PATH, relative to the root ("content/levels.json";
  // an absolute path stands for itself). Throws AssetError naming the path when
  // it is missing, a folder, unreadable or larger than MAXBYTES.
  static Bytes read(const std::string& path, size_t maxBytes = kNoLimit);
  // The same for a file the user named on the command line (--settings,
  // --script): PATH as given, relative to the working folder.
  static Bytes readFile(const std::string& path, size_t maxBytes = kNoLimit);

  static std::string directory();
  // DIRECTORY/RELATIVE; an absolute RELATIVE stands for itself.
  static std::string path(const std::string& relative);
  static void setDirectory(const std::string& directory);
  // Where the platform keeps the assets: the folder "assets" beside the
  // program on a desktop (empty when there is none), "/assets" in a browser.
  static std::string platformDirectory();
};

}  // namespace engine
