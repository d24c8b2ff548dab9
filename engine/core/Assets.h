#pragma once

#include <string>

namespace engine {

// The asset folder: authored content and fonts. A folder set at start-up (the
// app's own choice, a test's folder) wins; otherwise the platform's root.
class Assets {
 public:
  static std::string directory();
  // DIRECTORY/RELATIVE; an absolute RELATIVE stands for itself.
  static std::string path(const std::string& relative);
  static void setDirectory(const std::string& directory);
  // Where the platform keeps the assets: the folder "assets" beside the
  // program on a desktop (empty when there is none), the preloaded file
  // system's "/assets" in a browser build.
  static std::string platformDirectory();
};

}  // namespace engine
