#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Which group a report belongs to. Reports of one error type form a group
// whatever the numbers, addresses and paths in its text: "Texture 12 x 40
// too big at 0x7ffd1c" and "Texture 8 x 8 too big at 0x55aa10" are one.
class ReportGroup {
 public:
  // The error type with addresses as "0x…", paths as "…/NAME" (their last
  // part kept, since it names the file) and other numbers as "#", cut to
  // kTitleBytes.
  static std::string title(std::string_view errorType);
  // A short name of the group for addresses: hexadecimal digits of the title.
  static std::string id(std::string_view title);
  // The version in a bundle_id ("org.x_1.2.3_ANDROID" gives "1.2.3"); empty
  // when it has no such part.
  static std::string appVersion(std::string_view bundleId);

  static constexpr size_t kTitleBytes = 512;
};
