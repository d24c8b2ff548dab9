#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "tools/report-receiver/ReportStore.h"

struct pg_conn;
struct pg_result;

// Reports in a PostgreSQL database, through libpq: one connection writes a
// batch of reports as one pipelined transaction, another serves the reads.
class PostgresReportStore final : public ReportStore {
 public:
  // CONNINFO: a postgresql:// URI (or key=value pairs) as libpq takes it.
  explicit PostgresReportStore(const std::string& conninfo);
  ~PostgresReportStore() override;

  std::vector<int64_t> addAll(const std::vector<Incoming>& reports) override;
  Page latest(int64_t before, int limit, size_t byteCap, const std::string& groupId) override;
  std::vector<Group> groups(int limit, const std::string& onlyId) override;
  int64_t count() override;
  int64_t deleteReceivedBefore(const std::string& cutoff) override;

 private:
  struct Closer {
    void operator()(pg_conn* connection) const;
    void operator()(pg_result* result) const;
  };
  using Connection = std::unique_ptr<pg_conn, Closer>;
  using Result = std::unique_ptr<pg_result, Closer>;

  std::vector<Ungrouped> ungrouped(int limit) override;
  void setDerived(const std::vector<std::pair<int64_t, Derived>>& rows) override;

  Connection connect(const std::string& conninfo);
  static pg_conn* usable(const Connection& connection);
  void createOrMigrate();
  Result run(pg_conn* connection, const char* sql, const std::vector<std::string>& values,
             const char* what);
  [[noreturn]] void fail(pg_conn* connection, const std::string& what) const;

  std::mutex writing_;
  std::mutex reading_;
  Connection writer_;
  Connection reader_;
};
