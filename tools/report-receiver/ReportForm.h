#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// One error report as the app posts it: six text fields of an
// application/x-www-form-urlencoded body, UTF-8, each within its cap.
class ReportForm {
 public:
  struct FieldSpec {
    const char* name;
    size_t maxBytes;  // of the decoded text
  };
  static constexpr size_t kFieldCount = 6;
  static constexpr std::array<FieldSpec, kFieldCount> kFields = {{
      {"bundle_id", 256},
      {"device_type", 256},
      {"url", 2048},
      {"object_caller", 256},
      {"error_type", 16 * 1024},
      {"error_text", 256 * 1024},
  }};
  // Every field at its cap, percent-encoded throughout, still fits.
  static constexpr size_t kMaxBodyBytes = 1024 * 1024;

  // The six values, in the order of kFields.
  std::array<std::string, kFieldCount> values;

  // The report in BODY, or nothing with PROBLEM saying what is wrong with it.
  // Fields other than the six are ignored.
  static std::optional<ReportForm> parse(std::string_view body, std::string& problem);

  const std::string& value(std::string_view name) const;
};
