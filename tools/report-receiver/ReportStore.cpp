#include "tools/report-receiver/ReportStore.h"

#include <sqlite3.h>

namespace {

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS reports ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " received_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),"
    " bundle_id TEXT NOT NULL, device_type TEXT NOT NULL, url TEXT NOT NULL,"
    " object_caller TEXT NOT NULL, error_type TEXT NOT NULL, error_text TEXT NOT NULL)";
constexpr const char* kInsert =
    "INSERT INTO reports (bundle_id, device_type, url, object_caller, error_type, error_text)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
constexpr const char* kSelectLatest =
    "SELECT id, received_at, bundle_id, device_type, url, object_caller, error_type, error_text"
    " FROM reports ORDER BY id DESC LIMIT ?1";
constexpr const char* kSelectCount = "SELECT COUNT(*) FROM reports";
// A writer waits this long for another process holding the database.
constexpr int kBusyTimeoutMs = 2000;

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

// Leaves a statement ready for its next use however the current one ends.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

}  // namespace

void ReportStore::Closer::operator()(sqlite3* db) const { sqlite3_close(db); }
void ReportStore::Closer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

ReportStore::ReportStore(const std::string& path) {
  sqlite3* db = nullptr;
  const int opened =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(db);  // closed even when the open failed
  if (opened != SQLITE_OK)
    throw StoreError("cannot open the database \"" + path +
                     "\": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(opened)));
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr) != SQLITE_OK)
    fail("cannot create the reports table in \"" + path + "\"");
  insert_ = prepare(kInsert);
  selectLatest_ = prepare(kSelectLatest);
  selectCount_ = prepare(kSelectCount);
}

ReportStore::~ReportStore() = default;

ReportStore::Statement ReportStore::prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_.get(), sql, -1, &statement, nullptr) != SQLITE_OK)
    fail("cannot prepare a statement");
  return Statement(statement);
}

void ReportStore::fail(const std::string& what) {
  throw StoreError(what + ": " + sqlite3_errmsg(db_.get()));
}

int64_t ReportStore::add(const ReportForm& form) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* statement = insert_.get();
  const ResetOnExit reset{statement};
  for (size_t i = 0; i < ReportForm::kFieldCount; ++i) {
    const std::string& value = form.values[i];
    if (sqlite3_bind_text64(statement, static_cast<int>(i + 1), value.data(), value.size(),
                            SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
      fail("cannot bind a report field");
  }
  if (sqlite3_step(statement) != SQLITE_DONE) fail("cannot store the report");
  return sqlite3_last_insert_rowid(db_.get());
}

std::vector<ReportStore::Stored> ReportStore::latest(int limit) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* statement = selectLatest_.get();
  const ResetOnExit reset{statement};
  sqlite3_bind_int(statement, 1, limit);
  std::vector<Stored> reports;
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    Stored stored{sqlite3_column_int64(statement, 0), columnText(statement, 1), {}};
    for (size_t i = 0; i < ReportForm::kFieldCount; ++i)
      stored.form.values[i] = columnText(statement, static_cast<int>(i + 2));
    reports.push_back(std::move(stored));
  }
  if (step != SQLITE_DONE) fail("cannot read the reports");
  return reports;
}

int64_t ReportStore::count() {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* statement = selectCount_.get();
  const ResetOnExit reset{statement};
  if (sqlite3_step(statement) != SQLITE_ROW) fail("cannot count the reports");
  return sqlite3_column_int64(statement, 0);
}
