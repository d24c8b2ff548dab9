#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/diag/ReportFields.h"

// One error report as the app posts it: six text fields of an
// application/x-www-form-urlencoded body, UTF-8, each within its cap.
class ReportForm {
 public:
  using FieldSpec = ReportFields::Field;
  static constexpr size_t kFieldCount = ReportFields::kCount;
  static constexpr std::array<FieldSpec, kFieldCount> kFields = ReportFields::kFields;
  // Every field at its cap, percent-encoded throughout, still fits.
  static constexpr size_t kMaxBodyBytes = 1024 * 1024;

  // The six values, in the order of kFields.
  std::array<std::string, kFieldCount> values;

  // The report in BODY, or nothing with PROBLEM saying what is wrong with it.
  // Fields other than the six are ignored.
  static std::optional<ReportForm> parse(std::string_view body, std::string& problem);

  const std::string& value(std::string_view name) const;
};
