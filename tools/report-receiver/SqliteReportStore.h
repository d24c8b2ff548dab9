#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "tools/report-receiver/ReportStore.h"

struct sqlite3;
struct sqlite3_stmt;

// Reports in one SQLite file, in WAL mode: one connection writes while
// another reads, so listing never holds up storing.
class SqliteReportStore final : public ReportStore {
 public:
  explicit SqliteReportStore(const std::string& path);
  ~SqliteReportStore() override;

  std::vector<int64_t> addAll(const std::vector<Incoming>& reports) override;
  Page latest(int64_t before, int limit, size_t byteCap, const std::string& groupId) override;
  std::vector<Group> groups(int limit, const std::string& onlyId) override;
  int64_t count() override;
  int64_t deleteReceivedBefore(const std::string& cutoff) override;

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
    void operator()(sqlite3_stmt* statement) const;
  };
  using Database = std::unique_ptr<sqlite3, Closer>;
  using Statement = std::unique_ptr<sqlite3_stmt, Closer>;

  std::vector<Ungrouped> ungrouped(int limit) override;
  void setDerived(const std::vector<std::pair<int64_t, Derived>>& rows) override;

  Database connect();
  void createOrMigrate();
  void exec(sqlite3* db, const char* sql, const char* what);
  Statement prepare(sqlite3* db, const char* sql);
  [[noreturn]] void fail(sqlite3* db, const std::string& what) const;

  const std::string path_;
  std::mutex writing_;
  std::mutex reading_;
  Database writer_;
  Database reader_;
  // Declared after the connections, so they are finalized before those close.
  Statement insert_;
  Statement selectLatest_;
  Statement selectGroupLatest_;
  Statement selectGroups_;
  Statement selectVersions_;
  Statement selectCount_;
};
