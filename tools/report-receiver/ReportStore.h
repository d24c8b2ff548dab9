#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/report-receiver/ReportForm.h"

// A database that cannot be opened, read or written; the message says which and why.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where error reports are kept: an SQLite file, or a PostgreSQL database. Both
// hold one table of the same shape,
//   reports (id, received_at, bundle_id, device_type, url, object_caller,
//            error_type, error_text, app_version, group_id, group_title)
// created, or brought up to date from an older receiver's file, when the store
// opens. Values go in and out only as bound parameters. Safe to use from
// several threads; writes come from one (ReportWriter), reads from any.
class ReportStore {
 public:
  struct Incoming {
    ReportForm form;
    std::string receivedAt;  // UTC, ISO 8601 with milliseconds
  };
  struct Stored {
    int64_t id;
    std::string receivedAt;
    ReportForm form;
  };
  // Newest first; `next` is the id to list below for the next page (0: none).
  struct Page {
    std::vector<Stored> reports;
    int64_t next = 0;
  };
  struct Group {
    std::string id;
    std::string title;
    int64_t count = 0;
    std::string firstSeen;
    std::string lastSeen;
    int64_t devices = 0;                // distinct device models
    std::vector<std::string> versions;  // distinct app versions, at most kMostVersionsShown
  };
  static constexpr int kMostVersionsShown = 20;

  // "postgresql://..." (or "postgres://...") opens PostgreSQL through libpq;
  // anything else is the path of an SQLite file, made when missing.
  static std::unique_ptr<ReportStore> open(const std::string& database);

  virtual ~ReportStore() = default;

  // Stores REPORTS in one transaction: all or none. Their ids, in order.
  virtual std::vector<int64_t> addAll(const std::vector<Incoming>& reports) = 0;
  // Reports with ids below BEFORE (0: from the newest), of group GROUP_ID when
  // not empty: at most LIMIT, and no more than BYTE_CAP bytes of field text
  // (one at least, if there is one).
  virtual Page latest(int64_t before, int limit, size_t byteCap, const std::string& groupId) = 0;
  // The groups, the one seen last first, at most LIMIT; only ONLY_ID's when not empty.
  virtual std::vector<Group> groups(int limit, const std::string& onlyId = "") = 0;
  virtual int64_t count() = 0;
  // Removes the reports received before CUTOFF (ISO 8601); how many.
  virtual int64_t deleteReceivedBefore(const std::string& cutoff) = 0;

  // UTC now, as received_at holds it.
  static std::string now();
  // NOW less DAYS, in the same form.
  static std::string daysAgo(double days);

 protected:
  // The derived columns of a report: app_version, group_id, group_title.
  struct Derived {
    std::string appVersion;
    std::string groupId;
    std::string groupTitle;
  };
  static Derived derive(const std::string& bundleId, const std::string& errorType);

  // Reports an older receiver stored without the derived columns.
  struct Ungrouped {
    int64_t id;
    std::string bundleId;
    std::string errorType;
  };
  virtual std::vector<Ungrouped> ungrouped(int limit) = 0;
  virtual void setDerived(const std::vector<std::pair<int64_t, Derived>>& rows) = 0;
  // Fills the derived columns of every report that lacks them; run at open.
  void groupOldReports();
};
