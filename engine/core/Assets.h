#pragma once

#include <string>

namespace engine {

// The asset folder: authored content and fonts. HIJAIYAH_ASSETS wins, then the
// folder "assets" next to the program, then the build's own.
class Assets {
 public:
  static std::string directory();
  // DIRECTORY/RELATIVE.
  static std::string path(const std::string& relative);
  static void setDirectory(const std::string& directory);
};

}  // namespace engine
