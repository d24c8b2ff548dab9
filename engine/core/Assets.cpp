/*
 * Finds the asset root and reads files whole into memory under a byte limit. A relative path is
 * joined to the root, which is the folder set by setDirectory, else the platform's, else "assets"
 * in the working folder. The joined path then goes through readFile, which turns each failure into
 * an AssetError with a reason.
 */
#include "engine/core/Assets.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

namespace engine {

namespace {
// Unset and set to an empty string differ: an empty folder still counts as chosen, and paths then
// resolve against the working folder.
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
  // An empty result makes directory() fall back to the relative "assets".
  return std::filesystem::is_directory(candidate, error) ? candidate.string() : std::string();
#endif
}
using FilePtr = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

std::string sizeLimit(size_t maxBytes) {
  return "it is larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

AssetError::AssetError(Reason reason, const std::string& path, const std::string& detail)
    : std::runtime_error("cannot read \"" + path + "\": " + detail),
      reason_(reason),
      detail_(detail) {}

Assets::Bytes Assets::read(const std::string& path, size_t maxBytes) {
  return readFile(Assets::path(path), maxBytes);
}

Assets::Bytes Assets::readFile(const std::string& path, size_t maxBytes) {
  using Reason = AssetError::Reason;
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found)
    throw AssetError(Reason::Missing, path, "no such file");
  if (status.type() == std::filesystem::file_type::directory)
    throw AssetError(Reason::Folder, path, "it is a folder");
  FilePtr file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw AssetError(Reason::Unreadable, path, std::strerror(errno));
  Bytes bytes;
  // The size is only an early check and a reservation; where it cannot be had, as for a pipe, the
  // loop below enforces the limit alone.
  if (const auto size = std::filesystem::file_size(path, error); !error) {
    if (size > maxBytes) throw AssetError(Reason::TooLarge, path, sizeLimit(maxBytes));
    bytes.reserve(static_cast<size_t>(size));
  }
  uint8_t chunk[1 << 16];
  while (const size_t got = std::fread(chunk, 1, sizeof chunk, file.get())) {
    // Checked before the insert, so bytes never grows past maxBytes. With a limit of 100000, a
    // first chunk of 65536 fits and a second of 40000 would make 105536, which throws.
    if (bytes.size() + got > maxBytes)
      throw AssetError(Reason::TooLarge, path, sizeLimit(maxBytes));
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  if (std::ferror(file.get())) throw AssetError(Reason::Unreadable, path, std::strerror(errno));
  return bytes;
}

std::string Assets::platformDirectory() {
  // Looked up once per process; an assets folder made later is not noticed.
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
