// hijaiyah-icon: writes the app's icon as a PNG file, for the web page's
// manifest and anywhere else a picture of it is wanted.
#include <cstdio>
#include <exception>
#include <string>

#include "app/shell/AppIcon.h"
#include "app/shell/AppStartup.h"
#include "engine/gfx/PngLoader.h"

namespace {

const char* const kUsage =
    "usage: hijaiyah-icon [--square] SIZE FILE\n"
    "  Writes the icon SIZE pixels square (16 to 4096) to FILE as PNG. --square fills\n"
    "  the picture to its edges, for launchers that cut their own shape.\n";

constexpr int kSmallest = 16;
constexpr int kLargest = 4096;

// Returns 0, which is never a valid size, for anything it refuses.
int parseSize(const std::string& text) {
  size_t used = 0;
  int size = 0;
  try {
    // stoi stops at the first character that is no digit: "64px" gives 64 with used at 2 of 4, and
    // is refused below. With no number, or one too large for an int, it throws.
    size = std::stoi(text, &used);
  } catch (const std::exception&) {
    return 0;
  }
  return used == text.size() && size >= kSmallest && size <= kLargest ? size : 0;
}

}  // namespace

int main(int argc, char** argv) {
  AppStartup::prepare();
  int first = 1;
  auto shape = AppIcon::Shape::Rounded;
  // Recognised only as the first argument; first then moves on to where SIZE stands.
  if (argc > 1 && std::string(argv[1]) == "--square") {
    shape = AppIcon::Shape::Square;
    first = 2;
  }
  // Exactly SIZE and FILE must follow: argc is 3 without --square and 4 with it. Any other count
  // takes the same way out as a bad size.
  const int size = argc == first + 2 ? parseSize(argv[first]) : 0;
  if (size == 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    // Failures here end with status 1, to tell them from the 2 of a wrong command line.
    engine::PngLoader::save(*AppIcon::make(size, shape), argv[first + 1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hijaiyah-icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
