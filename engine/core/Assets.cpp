#include "engine/core/Assets.h"

#include <filesystem>
#include <optional>

namespace engine {

namespace {
std::optional<std::string>& chosen() {
  static std::optional<std::string> directory;
  return directory;
}

std::string findPlatformDirectory() {
#ifdef __EMSCRIPTEN__
  return "/assets";
#else
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const auto candidate = program.parent_path() / "assets";
  return std::filesystem::is_directory(candidate, error) ? candidate.string() : std::string();
#endif
}
}  // namespace

std::string Assets::platformDirectory() {
  static const std::string directory = findPlatformDirectory();
  return directory;
}

std::string Assets::directory() {
  if (chosen()) return *chosen();
  const std::string platform = platformDirectory();
  return platform.empty() ? "assets" : platform;
}

std::string Assets::path(const std::string& relative) {
  return (std::filesystem::path(directory()) / relative).string();
}

void Assets::setDirectory(const std::string& directory) { chosen() = directory; }

}  // namespace engine
