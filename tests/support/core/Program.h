#pragma once

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace testing_support {

// A program of the build, run as a child process with its output captured.
struct ProgramResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

inline std::filesystem::path buildDirectory() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// ARGUMENTS is appended to the program's path as shell words; callers quote them.
inline ProgramResult runProgram(const std::string& program, const std::string& arguments,
                                const std::string& environment = "") {
  const std::string command =
      environment + " '" + (buildDirectory() / program).string() + "' " + arguments + " 2>&1";
  ProgramResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  size_t read;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.output.append(buffer.data(), read);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A file in a fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("hijaiyah-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::filesystem::path file(const std::string& name, const std::string& content = "") const {
    const auto path = path_ / name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(content.data(), 1, content.size(), f);  // NUL bytes too
      std::fclose(f);
    }
    return path;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  static int& counter() {
    static int value = 0;
    return value;
  }
  std::filesystem::path path_;
};

}  // namespace testing_support
