/*
 * Keeps reports in one SQLite file through two connections: writer_ for inserts and deletes under
 * writing_, reader_ for pages, groups and counts under reading_. Opening creates or upgrades the
 * table on the writer before the reader's statements are prepared against it. The statements kept
 * as members are shared by all callers, so the locks guard them as well as the connections, and
 * each use resets its statement on the way out. fail() turns SQLite's message into a StoreError.
 */
#include "tools/report-receiver/SqliteReportStore.h"

#include <sqlite3.h>

#include <limits>

namespace {

// IF NOT EXISTS leaves an older table as it is, so new columns also have to go into
// kDerivedColumns. AUTOINCREMENT never hands out a deleted report's id again.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS reports ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, received_at TEXT NOT NULL,"
    " bundle_id TEXT NOT NULL, device_type TEXT NOT NULL, url TEXT NOT NULL,"
    " object_caller TEXT NOT NULL, error_type TEXT NOT NULL, error_text TEXT NOT NULL,"
    " app_version TEXT NOT NULL DEFAULT '', group_id TEXT NOT NULL DEFAULT '',"
    " group_title TEXT NOT NULL DEFAULT '')";
// What a receiver of the first version lacks.
constexpr const char* kDerivedColumns[] = {"app_version", "group_id", "group_title"};
// The first index serves one group's pages in id order, the second the deletion by age.
constexpr const char* kIndexes =
    "CREATE INDEX IF NOT EXISTS reports_group ON reports (group_id, id);"
    "CREATE INDEX IF NOT EXISTS reports_received ON reports (received_at)";
// ?1 is the time, ?2 to ?7 are the six form fields in the order of ReportForm's values, and ?8 to
// ?10 are the derived columns.
constexpr const char* kInsert =
    "INSERT INTO reports (received_at, bundle_id, device_type, url, object_caller, error_type,"
    " error_text, app_version, group_id, group_title)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
// Result columns 0 and 1 are the id and the time, 2 to 7 the form fields, and 8 their total size.
// The casts make length() count bytes: for text it counts characters, and "é" is one character but
// two bytes in UTF-8.
constexpr const char* kColumns =
    "SELECT id, received_at, bundle_id, device_type, url, object_caller, error_type, error_text,"
    " length(CAST(bundle_id AS BLOB)) + length(CAST(device_type AS BLOB)) +"
    " length(CAST(url AS BLOB)) + length(CAST(object_caller AS BLOB)) +"
    " length(CAST(error_type AS BLOB)) + length(CAST(error_text AS BLOB)) FROM reports ";
// Paging by id rather than by offset keeps later pages steady while new reports arrive at the top.
const std::string kSelectLatest = std::string(kColumns) + "WHERE id < ?1 ORDER BY id DESC LIMIT ?2";
const std::string kSelectGroupLatest =
    std::string(kColumns) + "WHERE group_id = ?3 AND id < ?1 ORDER BY id DESC LIMIT ?2";
// An empty ?2 selects every group. MAX(id) settles the order of groups last seen in the same
// millisecond.
constexpr const char* kSelectGroups =
    "SELECT group_id, MIN(group_title), COUNT(*), MIN(received_at), MAX(received_at),"
    " COUNT(DISTINCT device_type) FROM reports WHERE ?2 = '' OR group_id = ?2 GROUP BY group_id"
    " ORDER BY MAX(received_at) DESC, MAX(id) DESC LIMIT ?1";
constexpr const char* kSelectVersions =
    "SELECT DISTINCT app_version FROM reports WHERE group_id = ?1 ORDER BY app_version LIMIT ?2";
constexpr const char* kSelectCount = "SELECT COUNT(*) FROM reports";
// An empty group_id, the default of an added column, marks a row whose derived columns are still
// to be filled.
constexpr const char* kSelectUngrouped =
    "SELECT id, bundle_id, error_type FROM reports WHERE group_id = '' LIMIT ?1";
constexpr const char* kSetDerived =
    "UPDATE reports SET app_version = ?1, group_id = ?2, group_title = ?3 WHERE id = ?4";
// Compares times as text, which works because received_at and the cutoff have the same form. A
// report received exactly at the cutoff stays.
constexpr const char* kDelete = "DELETE FROM reports WHERE received_at < ?1";
// A connection waits this long for another holding the file.
constexpr int kBusyTimeoutMs = 5000;

std::string columnText(sqlite3_stmt* statement, int column) {
  // The text is fetched before its size, so the size is that of the UTF-8 form. Using it keeps any
  // zero byte inside the text; NULL becomes an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

// Leaves a statement ready for its next use however the current one ends.
struct ResetOnExit {
  sqlite3_stmt* statement;
  // A SELECT left before its last row would otherwise hold its read transaction open, and the
  // reader would stay on an old snapshot. Bindings survive a reset, so they are cleared
  // separately.
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

// SQLITE_TRANSIENT makes SQLite copy the text, so value need not live until the statement is
// stepped.
bool bindText(sqlite3_stmt* statement, int index, const std::string& value) {
  return sqlite3_bind_text64(statement, index, value.data(), value.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8) == SQLITE_OK;
}

}  // namespace

// sqlite3_close refuses a connection that still has unfinalised statements, so statements have to
// be destroyed before the connection they were prepared on.
void SqliteReportStore::Closer::operator()(sqlite3* db) const { sqlite3_close(db); }
void SqliteReportStore::Closer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqliteReportStore::SqliteReportStore(const std::string& path) : path_(path) {
  writer_ = connect();
  // WAL: readers and the writer do not wait for each other; a commit is on
  // disk before its report is answered.
  exec(writer_.get(), "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL",
       "cannot switch to write-ahead logging");
  // Must precede the prepare calls below, which fail if the table or one of its columns is
  // missing.
  createOrMigrate();
  reader_ = connect();
  insert_ = prepare(writer_.get(), kInsert);
  selectLatest_ = prepare(reader_.get(), kSelectLatest.c_str());
  selectGroupLatest_ = prepare(reader_.get(), kSelectGroupLatest.c_str());
  selectGroups_ = prepare(reader_.get(), kSelectGroups);
  selectVersions_ = prepare(reader_.get(), kSelectVersions);
  selectCount_ = prepare(reader_.get(), kSelectCount);
}

SqliteReportStore::~SqliteReportStore() = default;

SqliteReportStore::Database SqliteReportStore::connect() {
  sqlite3* db = nullptr;
  const int opened =
      sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite usually returns a handle even for a failed open, and its message is read from there; db
  // is null only when no memory could be had for one.
  Database owned(db);  // closed even when the open failed
  if (opened != SQLITE_OK)
    throw StoreError("cannot open the database \"" + path_ +
                     "\": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(opened)));
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return owned;
}

void SqliteReportStore::createOrMigrate() {
  sqlite3* db = writer_.get();
  exec(db, kCreate, "cannot create the reports table");
  for (const char* column : kDerivedColumns) {
    // Checked column by column, so a file that has only some of them gets just the rest. The name
    // can be bound here but not in ALTER TABLE, where it is joined in from the constants above.
    Statement info = prepare(db, "SELECT 1 FROM pragma_table_info('reports') WHERE name = ?1");
    sqlite3_bind_text(info.get(), 1, column, -1, SQLITE_STATIC);
    if (sqlite3_step(info.get()) == SQLITE_ROW) continue;
    const std::string add =
        std::string("ALTER TABLE reports ADD COLUMN ") + column + " TEXT NOT NULL DEFAULT ''";
    exec(db, add.c_str(), "cannot add a column to the reports table");
  }
  // Only now is group_id sure to exist in an older table, and the first index needs it.
  exec(db, kIndexes, "cannot index the reports table");
  // Reaches this class's ungrouped() and setDerived() although the object is still being built,
  // because the call comes from this class's constructor and not the base's.
  groupOldReports();
}

void SqliteReportStore::exec(sqlite3* db, const char* sql, const char* what) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    fail(db, std::string(what) + " in \"" + path_ + "\"");
}

SqliteReportStore::Statement SqliteReportStore::prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
    fail(db, "cannot prepare a statement");
  return Statement(statement);
}

// sqlite3_errmsg describes the latest call on db, so this has to run before anything else uses
// that connection.
void SqliteReportStore::fail(sqlite3* db, const std::string& what) const {
  throw StoreError(what + ": " + sqlite3_errmsg(db));
}

std::vector<int64_t> SqliteReportStore::addAll(const std::vector<Incoming>& reports) {
  std::lock_guard lock(writing_);
  sqlite3* db = writer_.get();
  // IMMEDIATE takes the file's write lock now, so any wait for another process happens here and
  // not halfway through the batch. A failure here is outside the try, as there is nothing to roll
  // back yet.
  exec(db, "BEGIN IMMEDIATE", "cannot begin storing reports");
  std::vector<int64_t> ids;
  try {
    for (const Incoming& report : reports) {
      sqlite3_stmt* statement = insert_.get();
      const ResetOnExit reset{statement};
      const Derived derived =
          derive(report.form.value("bundle_id"), report.form.value("error_type"));
      bool bound = bindText(statement, 1, report.receivedAt);
      // Field i goes to parameter i + 2: field 0 to ?2, field 5 to ?7. After one failed bind the
      // rest are skipped.
      for (size_t i = 0; i < ReportForm::kFieldCount; ++i)
        bound = bound && bindText(statement, static_cast<int>(i + 2), report.form.values[i]);
      bound = bound && bindText(statement, 8, derived.appVersion) &&
              bindText(statement, 9, derived.groupId) &&
              bindText(statement, 10, derived.groupTitle);
      if (!bound || sqlite3_step(statement) != SQLITE_DONE) fail(db, "cannot store a report");
      // Still this row's id, because writing_ keeps other inserts off the connection.
      ids.push_back(sqlite3_last_insert_rowid(db));
    }
    exec(db, "COMMIT", "cannot store the reports");
  } catch (...) {
    // The exception already holds its message, so this call cannot overwrite it. The result is
    // ignored because SQLite may have rolled back by itself.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  return ids;
}

ReportStore::Page SqliteReportStore::latest(int64_t before, int limit, size_t byteCap,
                                            const std::string& groupId) {
  std::lock_guard lock(reading_);
  sqlite3_stmt* statement = groupId.empty() ? selectLatest_.get() : selectGroupLatest_.get();
  const ResetOnExit reset{statement};
  sqlite3_bind_int64(statement, 1, before > 0 ? before : std::numeric_limits<int64_t>::max());
  sqlite3_bind_int(statement, 2, limit + 1);  // one more tells whether a next page exists
  if (!groupId.empty()) bindText(statement, 3, groupId);
  Page page;
  size_t bytes = 0;
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto rowBytes = static_cast<size_t>(sqlite3_column_int64(statement, 8));
    // The first row is taken whatever its size, or a report larger than the cap would block paging
    // for good. With a cap of 1048576, two rows of 600000 bytes end up on separate pages.
    const bool full = static_cast<int>(page.reports.size()) == limit ||
                      (!page.reports.empty() && bytes + rowBytes > byteCap);
    if (full) {
      // With limit 2 and ids 9, 8 and 7, row 7 finds the page full and next becomes 8; the
      // following page asks for ids below 8 and starts at 7.
      page.next = page.reports.back().id;
      break;
    }
    bytes += rowBytes;
    Stored stored{sqlite3_column_int64(statement, 0), columnText(statement, 1), {}};
    for (size_t i = 0; i < ReportForm::kFieldCount; ++i)
      stored.form.values[i] = columnText(statement, static_cast<int>(i + 2));
    page.reports.push_back(std::move(stored));
  }
  // SQLITE_ROW here means the loop stopped at a full page, which is no error.
  if (step != SQLITE_DONE && step != SQLITE_ROW) fail(reader_.get(), "cannot read the reports");
  return page;
}

std::vector<ReportStore::Group> SqliteReportStore::groups(int limit, const std::string& onlyId) {
  std::lock_guard lock(reading_);
  sqlite3_stmt* statement = selectGroups_.get();
  const ResetOnExit reset{statement};
  sqlite3_bind_int(statement, 1, limit);
  bindText(statement, 2, onlyId);
  std::vector<Group> groups;
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW)
    groups.push_back({columnText(statement, 0),
                      columnText(statement, 1),
                      sqlite3_column_int64(statement, 2),
                      columnText(statement, 3),
                      columnText(statement, 4),
                      sqlite3_column_int64(statement, 5),
                      {}});
  if (step != SQLITE_DONE) fail(reader_.get(), "cannot read the groups");
  // Versions are read once the group rows are complete, with one shared statement that is reset
  // after each group.
  for (Group& group : groups) {
    sqlite3_stmt* versions = selectVersions_.get();
    const ResetOnExit resetVersions{versions};
    bindText(versions, 1, group.id);
    sqlite3_bind_int(versions, 2, kMostVersionsShown);
    while (sqlite3_step(versions) == SQLITE_ROW) group.versions.push_back(columnText(versions, 0));
  }
  return groups;
}

int64_t SqliteReportStore::count() {
  std::lock_guard lock(reading_);
  sqlite3_stmt* statement = selectCount_.get();
  const ResetOnExit reset{statement};
  // COUNT(*) gives a row even for an empty table, so no row means a failure.
  if (sqlite3_step(statement) != SQLITE_ROW) fail(reader_.get(), "cannot count the reports");
  return sqlite3_column_int64(statement, 0);
}

int64_t SqliteReportStore::deleteReceivedBefore(const std::string& cutoff) {
  // Without the lock the delete could fall inside addAll()'s open transaction on the same
  // connection and be undone by its rollback. It also keeps the change count below that of this
  // statement.
  std::lock_guard lock(writing_);
  Statement statement = prepare(writer_.get(), kDelete);
  bindText(statement.get(), 1, cutoff);
  if (sqlite3_step(statement.get()) != SQLITE_DONE)
    fail(writer_.get(), "cannot delete old reports");
  return sqlite3_changes(writer_.get());
}

std::vector<ReportStore::Ungrouped> SqliteReportStore::ungrouped(int limit) {
  // Uses the writer without a lock: this runs while the store is being opened, before reader_
  // exists or another thread can call in.
  Statement statement = prepare(writer_.get(), kSelectUngrouped);
  sqlite3_bind_int(statement.get(), 1, limit);
  std::vector<Ungrouped> rows;
  while (sqlite3_step(statement.get()) == SQLITE_ROW)
    rows.push_back({sqlite3_column_int64(statement.get(), 0), columnText(statement.get(), 1),
                    columnText(statement.get(), 2)});
  return rows;
}

void SqliteReportStore::setDerived(const std::vector<std::pair<int64_t, Derived>>& rows) {
  sqlite3* db = writer_.get();
  Statement statement = prepare(db, kSetDerived);
  // One transaction per batch means one synced commit for up to 1000 rows. If a row fails, the
  // exception leaves the constructor, and closing the connection drops the unfinished batch.
  exec(db, "BEGIN IMMEDIATE", "cannot begin grouping old reports");
  for (const auto& [id, derived] : rows) {
    const ResetOnExit reset{statement.get()};
    bindText(statement.get(), 1, derived.appVersion);
    bindText(statement.get(), 2, derived.groupId);
    bindText(statement.get(), 3, derived.groupTitle);
    sqlite3_bind_int64(statement.get(), 4, id);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) fail(db, "cannot group an old report");
  }
  exec(db, "COMMIT", "cannot group old reports");
}
