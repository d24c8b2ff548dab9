#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/report-receiver/ReportStore.h"

// The receiver's pages for a person: the groups of reports, the one seen last
// first, and one group's reports. Plain HTML with its style inline and no
// script or outside asset; every value from a report is escaped, so a
// report's text shows as text and never becomes markup.
class ReportPage {
 public:
  static std::string groups(const std::vector<ReportStore::Group>& groups, int64_t reports);
  static std::string group(const ReportStore::Group* group, const ReportStore::Page& page,
                           const std::string& groupId);
  // TEXT with & < > " ' as character references.
  static std::string escape(std::string_view text);
  // The header that keeps a page from running or loading anything at all.
  static constexpr const char* kPolicy =
      "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'";
};
