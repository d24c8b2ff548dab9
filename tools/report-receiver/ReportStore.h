#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/report-receiver/ReportForm.h"

struct sqlite3;
struct sqlite3_stmt;

// A database that cannot be opened, read or written; the message says which and why.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Error reports in an SQLite database file, written and read only through
// prepared statements with bound values. Safe to use from several threads.
class ReportStore {
 public:
  struct Stored {
    int64_t id;
    std::string receivedAt;  // UTC, ISO 8601
    ReportForm form;
  };

  // Opens or creates the database at PATH and its table.
  explicit ReportStore(const std::string& path);
  ~ReportStore();
  ReportStore(const ReportStore&) = delete;
  ReportStore& operator=(const ReportStore&) = delete;

  // The new report's id.
  int64_t add(const ReportForm& form);
  // The newest reports first, at most LIMIT.
  std::vector<Stored> latest(int limit);
  int64_t count();

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, Closer>;

  Statement prepare(const char* sql);
  [[noreturn]] void fail(const std::string& what);

  std::mutex mutex_;
  std::unique_ptr<sqlite3, Closer> db_;
  // Declared after db_, so they are finalized before it closes.
  Statement insert_;
  Statement selectLatest_;
  Statement selectCount_;
};
