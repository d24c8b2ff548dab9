/*
 * Picks the database behind a report store and supplies what does not depend on that choice:
 * timestamps, a report's derived columns, and the filling in of those columns for old rows. That
 * last job works through the subclass's ungrouped() and setDerived().
 */
#include "tools/report-receiver/ReportStore.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "tools/report-receiver/PostgresReportStore.h"
#include "tools/report-receiver/ReportGroup.h"
#include "tools/report-receiver/SqliteReportStore.h"

namespace {

// Fixed-width fields make text order equal time order, which the SQLite store relies on when it
// compares received_at. 1700000000123 ms splits into 1700000000 s and 123 ms and gives
// 2023-11-14T22:13:20.123Z.
std::string isoTime(std::chrono::system_clock::time_point at) {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];  // room for any year the clock could give
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(ms % 1000));
  return text;
}

}  // namespace

std::unique_ptr<ReportStore> ReportStore::open(const std::string& database) {
  if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
    return std::make_unique<PostgresReportStore>(database);
  return std::make_unique<SqliteReportStore>(database);
}

std::string ReportStore::now() { return isoTime(std::chrono::system_clock::now()); }

std::string ReportStore::daysAgo(double days) {
  // Fractions count: 0.5 days is 43200 s.
  const auto span = std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<double, std::ratio<86400>>(days));
  return isoTime(std::chrono::system_clock::now() - span);
}

ReportStore::Derived ReportStore::derive(const std::string& bundleId,
                                         const std::string& errorType) {
  // The id comes from the title alone, so error types that share a title share a group.
  std::string title = ReportGroup::title(errorType);
  std::string id = ReportGroup::id(title);
  return {ReportGroup::appVersion(bundleId), std::move(id), std::move(title)};
}

void ReportStore::groupOldReports() {
  constexpr int kBatch = 1000;
  // The loop relies on setDerived() giving each row a non-empty group id, so that ungrouped() no
  // longer finds it. 2500 old reports go as 1000, 1000 and 500, and the empty batch after them
  // ends it.
  for (std::vector<Ungrouped> batch = ungrouped(kBatch); !batch.empty();
       batch = ungrouped(kBatch)) {
    std::vector<std::pair<int64_t, Derived>> rows;
    for (const Ungrouped& old : batch) {
      rows.push_back({old.id, derive(old.bundleId, old.errorType)});
    }
    setDerived(rows);
  }
}
