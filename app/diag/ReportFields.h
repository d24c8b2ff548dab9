#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The six fields of an error report, in the order they are posted, each with
// the most bytes of UTF-8 text a receiver keeps. The collector fits what it
// sends within them, so that a long or garbled log line still arrives.
class ReportFields {
 public:
  struct Field {
    const char* name;
    size_t maxBytes;
  };
  static constexpr size_t kCount = 6;
  static constexpr std::array<Field, kCount> kFields = {{
      {"bundle_id", 256},
      {"device_type", 256},
      {"url", 2048},
      {"object_caller", 256},
      {"error_type", 16 * 1024},
      {"error_text", 256 * 1024},
  }};

  // TEXT as valid UTF-8 (each malformed sequence becomes U+FFFD) within MAXBYTES,
  // cut between characters and ending in kCutMark where it was cut.
  static std::string fit(std::string_view text, size_t maxBytes);
  static constexpr std::string_view kCutMark = " [cut]";
};
