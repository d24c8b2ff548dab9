#include "engine/core/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace engine {

namespace {
std::optional<std::string>& overridden() {
  static std::optional<std::string> directory;
  return directory;
}

std::string besideProgram() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const auto candidate = program.parent_path() / "assets";
  return std::filesystem::is_directory(candidate, error) ? candidate.string() : std::string();
}
}  // namespace

std::string Assets::directory() {
  if (overridden()) return *overridden();
  if (const char* env = std::getenv("HIJAIYAH_ASSETS"); env && *env) return env;
  if (std::string beside = besideProgram(); !beside.empty()) return beside;
#ifdef HIJAIYAH_BUILD_ASSETS
  return HIJAIYAH_BUILD_ASSETS;
#else
  return "assets";
#endif
}

std::string Assets::path(const std::string& relative) {
  return (std::filesystem::path(directory()) / relative).string();
}

void Assets::setDirectory(const std::string& directory) { overridden() = directory; }

}  // namespace engine
