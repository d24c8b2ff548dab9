/*
 * Keeps reports in one PostgreSQL table and turns every libpq failure it detects into a
 * StoreError. Construction opens the writing connection, creates or upgrades the table on it, and
 * only then opens the reading one. After that, inserts and deletes use writer_ under writing_,
 * while pages, groups and counts use reader_ under reading_, so a slow read does not hold up an
 * insert. Most statements go through run, which sends values as parameters apart from the SQL;
 * addAll talks to libpq itself because it pipelines its batch.
 */
#include "tools/report-receiver/PostgresReportStore.h"

#include <libpq-fe.h>

#include <limits>

namespace {

// The ALTERs give an older table the three derived columns and must come before the index on
// group_id, which would fail without that column. Rows that were already there get the default '',
// and that empty group_id is what kSelectUngrouped looks for.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS reports ("
    " id BIGSERIAL PRIMARY KEY, received_at TEXT NOT NULL,"
    " bundle_id TEXT NOT NULL, device_type TEXT NOT NULL, url TEXT NOT NULL,"
    " object_caller TEXT NOT NULL, error_type TEXT NOT NULL, error_text TEXT NOT NULL,"
    " app_version TEXT NOT NULL DEFAULT '', group_id TEXT NOT NULL DEFAULT '',"
    " group_title TEXT NOT NULL DEFAULT '');"
    "ALTER TABLE reports ADD COLUMN IF NOT EXISTS app_version TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE reports ADD COLUMN IF NOT EXISTS group_id TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE reports ADD COLUMN IF NOT EXISTS group_title TEXT NOT NULL DEFAULT '';"
    "CREATE INDEX IF NOT EXISTS reports_group ON reports (group_id, id);"
    "CREATE INDEX IF NOT EXISTS reports_received ON reports (received_at)";
// The parameters are bound by position, so their order must match the values array in addAll.
// RETURNING makes each insert answer with one row, from which addAll collects the new id.
constexpr const char* kInsert =
    "INSERT INTO reports (received_at, bundle_id, device_type, url, object_caller, error_type,"
    " error_text, app_version, group_id, group_title)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) RETURNING id";
// The page is chosen from the sizes first, then only its rows are read, so a
// page of huge reports never passes through memory whole.
constexpr const char* kSizes =
    "SELECT id, octet_length(bundle_id) + octet_length(device_type) + octet_length(url) +"
    " octet_length(object_caller) + octet_length(error_type) + octet_length(error_text)"
    " FROM reports WHERE id < $1 AND ($3 = '' OR group_id = $3) ORDER BY id DESC LIMIT $2";
// $1 is exclusive and $2 inclusive: latest passes the id of the last row it chose as $2. The
// columns from the third on must keep the order of ReportForm::values, which is filled by index.
constexpr const char* kRows =
    "SELECT id, received_at, bundle_id, device_type, url, object_caller, error_type, error_text"
    " FROM reports WHERE id < $1 AND id >= $2 AND ($3 = '' OR group_id = $3) ORDER BY id DESC";
// An empty $2 selects all groups. received_at is TEXT, so MIN, MAX and the sort order compare
// strings, which is time order only while the stored times sort that way as text.
constexpr const char* kSelectGroups =
    "SELECT group_id, MIN(group_title), COUNT(*), MIN(received_at), MAX(received_at),"
    " COUNT(DISTINCT device_type) FROM reports WHERE $2 = '' OR group_id = $2 GROUP BY group_id"
    " ORDER BY MAX(received_at) DESC, MAX(id) DESC LIMIT $1";
constexpr const char* kSelectVersions =
    "SELECT DISTINCT app_version FROM reports WHERE group_id = $1 ORDER BY app_version LIMIT $2";
constexpr const char* kSelectUngrouped =
    "SELECT id, bundle_id, error_type FROM reports WHERE group_id = '' LIMIT $1";
constexpr const char* kSetDerived =
    "UPDATE reports SET app_version = $1, group_id = $2, group_title = $3 WHERE id = $4";

// Takes the length from libpq. An SQL NULL would come out as an empty string, but the text columns
// read here are NOT NULL.
std::string text(PGresult* result, int row, int column) {
  return std::string(PQgetvalue(result, row, column),
                     static_cast<size_t>(PQgetlength(result, row, column)));
}

// Works because results are requested in text format, so an integer arrives as decimal digits. An
// SQL NULL would arrive as an empty string and make stoll throw; the ids, counts and byte lengths
// read here cannot be NULL.
int64_t number(PGresult* result, int row, int column) {
  return std::stoll(PQgetvalue(result, row, column));
}

}  // namespace

void PostgresReportStore::Closer::operator()(pg_conn* connection) const { PQfinish(connection); }
void PostgresReportStore::Closer::operator()(pg_result* result) const { PQclear(result); }

// The order matters: the table must exist in its current shape before anything reads it. If a step
// throws, the connections already opened are closed by their unique_ptr.
PostgresReportStore::PostgresReportStore(const std::string& conninfo) {
  writer_ = connect(conninfo);
  createOrMigrate();
  reader_ = connect(conninfo);
}

PostgresReportStore::~PostgresReportStore() = default;

PostgresReportStore::Connection PostgresReportStore::connect(const std::string& conninfo) {
  // PQconnectdb returns null only when memory runs out. A refused connection still yields an
  // object, which holds the error message and has to be finished; the unique_ptr does that when
  // the throw below leaves.
  Connection connection(PQconnectdb(conninfo.c_str()));
  if (!connection || PQstatus(connection.get()) != CONNECTION_OK) {
    // The message, never the conninfo: it may hold a password.
    const std::string why = connection ? PQerrorMessage(connection.get()) : "out of memory";
    throw StoreError("cannot connect to the PostgreSQL database: " + why);
  }
  // Without this the encoding would follow the environment or the database, and the UTF-8 text of
  // the forms could be misread or refused.
  PQsetClientEncoding(connection.get(), "UTF8");
  // "already exists, skipping" at every start is no news.
  PQsetNoticeProcessor(
      connection.get(), [](void*, const char*) {}, nullptr);
  return connection;
}

void PostgresReportStore::createOrMigrate() {
  // PQexec accepts several statements in one string, which PQexecParams does not, and runs them as
  // one transaction, so a failure midway leaves the table as it was.
  Result made(PQexec(writer_.get(), kCreate));
  if (PQresultStatus(made.get()) != PGRES_COMMAND_OK)
    fail(writer_.get(), "cannot create the reports table");
  groupOldReports();
}

// Runs one statement with VALUES as $1, $2 and so on, and throws a StoreError starting with WHAT
// unless it succeeds. The caller must hold the mutex of the connection, except while the store is
// being constructed.
PostgresReportStore::Result PostgresReportStore::run(pg_conn* connection, const char* sql,
                                                     const std::vector<std::string>& values,
                                                     const char* what) {
  // These point into VALUES and stay valid for the call. All parameters go as text, for which
  // libpq ignores the lengths and reads up to the terminating NUL; a NUL inside a value would cut
  // it short, which is one reason ReportForm::parse replaces them.
  std::vector<const char*> pointers;
  std::vector<int> lengths;
  for (const std::string& value : values) {
    pointers.push_back(value.c_str());
    lengths.push_back(static_cast<int>(value.size()));
  }
  // With no parameter types given, the server infers them from the SQL, so the string "12" serves
  // as a number in "id < $1".
  Result result(PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr,
                             pointers.data(), lengths.data(), nullptr, 0));
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) fail(connection, what);
  return result;
}

// PQstatus tells only what libpq has already noticed, so a connection lost while idle still looks
// good until a statement fails on it; the call after that one reconnects. The outcome of the reset
// is not checked here: if it failed, the caller's next statement reports it.
pg_conn* PostgresReportStore::usable(const Connection& connection) {
  // A server that restarted left the connection broken: one new try.
  if (PQstatus(connection.get()) == CONNECTION_BAD) PQreset(connection.get());
  return connection.get();
}

// PQerrorMessage describes the latest operation on the connection, so call this before doing
// anything else with it.
void PostgresReportStore::fail(pg_conn* connection, const std::string& what) const {
  std::string why = PQerrorMessage(connection);
  while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
  throw StoreError(what + ": " + why);
}

// Stores all of REPORTS or none, and returns their ids in the same order. An empty batch is just
// BEGIN and COMMIT and gives no ids.
std::vector<int64_t> PostgresReportStore::addAll(const std::vector<Incoming>& reports) {
  std::lock_guard lock(writing_);
  pg_conn* connection = usable(writer_);
  // One round trip for the whole batch: every insert is sent, then the results read.
  if (PQenterPipelineMode(connection) != 1) fail(connection, "cannot pipeline the reports");
  // PQexec is refused in pipeline mode, so BEGIN and COMMIT are queued like the inserts.
  PQsendQueryParams(connection, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
  for (const Incoming& report : reports) {
    const Derived derived = derive(report.form.value("bundle_id"), report.form.value("error_type"));
    // In the order of $1 to $10 in kInsert. The pointers need to live only until PQsendQueryParams
    // returns, since it copies the values into its output buffer.
    const std::string* values[] = {&report.receivedAt,     &report.form.values[0],
                                   &report.form.values[1], &report.form.values[2],
                                   &report.form.values[3], &report.form.values[4],
                                   &report.form.values[5], &derived.appVersion,
                                   &derived.groupId,       &derived.groupTitle};
    const char* pointers[std::size(values)];
    int lengths[std::size(values)];
    for (size_t i = 0; i < std::size(values); ++i) {
      pointers[i] = values[i]->c_str();
      lengths[i] = static_cast<int>(values[i]->size());
    }
    PQsendQueryParams(connection, kInsert, static_cast<int>(std::size(values)), nullptr, pointers,
                      lengths, nullptr, 0);
  }
  PQsendQueryParams(connection, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
  // Marks the end of the batch and flushes it. After a failed insert the server skips everything
  // up to this point, COMMIT included, so nothing of the batch is kept.
  PQpipelineSync(connection);

  std::vector<int64_t> ids;
  std::string problem;
  // BEGIN, each insert, COMMIT, then the sync; every result ends with a null.
  for (size_t query = 0; query < reports.size() + 2; ++query) {
    // For 3 reports the outer loop makes 5 rounds, and this one reads each query's results up to
    // the null. Only an insert returns a row. The first error message is kept; the queries skipped
    // after it come back as PGRES_PIPELINE_ABORTED and carry no reason of their own.
    while (Result result{PQgetResult(connection)}) {
      const ExecStatusType status = PQresultStatus(result.get());
      if (status == PGRES_TUPLES_OK && PQntuples(result.get()) == 1)
        ids.push_back(number(result.get(), 0, 0));
      else if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && problem.empty())
        problem = status == PGRES_PIPELINE_ABORTED ? "" : PQresultErrorMessage(result.get());
    }
  }
  // Leaving pipeline mode fails while results are unread, so the sync's own result is consumed
  // first.
  while (Result result{PQgetResult(connection)})
    if (PQresultStatus(result.get()) == PGRES_PIPELINE_SYNC) break;
  PQexitPipelineMode(connection);
  // Comparing the counts catches a batch that ended without an error message. A COMMIT that fails
  // is caught by its message, though every id had arrived.
  if (!problem.empty() || ids.size() != reports.size()) {
    Result ended(PQexec(connection, "ROLLBACK"));  // a failed transaction stays open otherwise
    while (!problem.empty() && problem.back() == '\n') problem.pop_back();
    throw StoreError("cannot store the reports: " + problem);
  }
  return ids;
}

// Returns reports with ids below BEFORE, newest first; zero or less starts from the newest. To
// continue, pass page.next as the next BEFORE.
ReportStore::Page PostgresReportStore::latest(int64_t before, int limit, size_t byteCap,
                                              const std::string& groupId) {
  std::lock_guard lock(reading_);
  usable(reader_);
  const std::string below =
      std::to_string(before > 0 ? before : std::numeric_limits<int64_t>::max());
  // One row more than LIMIT shows whether older reports exist. With a limit of 50 and 51 rows
  // back, taken stops at 50, which is less than 51, so next becomes the 50th id.
  const Result sizes = run(reader_.get(), kSizes, {below, std::to_string(limit + 1), groupId},
                           "cannot read the reports");
  Page page;
  const int rows = PQntuples(sizes.get());
  size_t bytes = 0;
  int taken = 0;
  while (taken < rows && taken < limit) {
    const auto rowBytes = static_cast<size_t>(number(sizes.get(), taken, 1));
    // The first report is taken whatever its size, or one larger than byteCap would give an empty
    // page and block the way to older ones. With a cap of 1000 and sizes 400, 500 and 300, two are
    // taken: 900 fits, 1200 does not.
    if (taken > 0 && bytes + rowBytes > byteCap) break;
    bytes += rowBytes;
    ++taken;
  }
  if (taken == 0) return page;
  const std::string lowest = std::to_string(number(sizes.get(), taken - 1, 0));
  if (taken < rows) page.next = number(sizes.get(), taken - 1, 0);
  const Result found =
      run(reader_.get(), kRows, {below, lowest, groupId}, "cannot read the reports");
  for (int row = 0; row < PQntuples(found.get()); ++row) {
    Stored stored{number(found.get(), row, 0), text(found.get(), row, 1), {}};
    for (size_t i = 0; i < ReportForm::kFieldCount; ++i)
      stored.form.values[i] = text(found.get(), row, static_cast<int>(i + 2));
    page.reports.push_back(std::move(stored));
  }
  return page;
}

// An empty onlyId returns all groups up to LIMIT, otherwise just that one, or nothing if it has no
// reports.
std::vector<ReportStore::Group> PostgresReportStore::groups(int limit, const std::string& onlyId) {
  std::lock_guard lock(reading_);
  const Result found = run(usable(reader_), kSelectGroups, {std::to_string(limit), onlyId},
                           "cannot read the groups");
  std::vector<Group> groups;
  for (int row = 0; row < PQntuples(found.get()); ++row) {
    PGresult* r = found.get();
    Group group{text(r, row, 0),
                text(r, row, 1),
                number(r, row, 2),
                text(r, row, 3),
                text(r, row, 4),
                number(r, row, 5),
                {}};
    // A second query on the same connection is fine while found is in use, since libpq has already
    // read that result whole. This costs one query per group.
    const Result versions =
        run(reader_.get(), kSelectVersions, {group.id, std::to_string(kMostVersionsShown)},
            "cannot read the groups' versions");
    for (int v = 0; v < PQntuples(versions.get()); ++v)
      group.versions.push_back(text(versions.get(), v, 0));
    groups.push_back(std::move(group));
  }
  return groups;
}

int64_t PostgresReportStore::count() {
  std::lock_guard lock(reading_);
  const Result found =
      run(usable(reader_), "SELECT COUNT(*) FROM reports", {}, "cannot count the reports");
  // COUNT(*) without GROUP BY gives exactly one row, even for an empty table.
  return number(found.get(), 0, 0);
}

// Compares as text, so CUTOFF must be written in the same form as the stored times. Returns how
// many rows went; PQcmdTuples gives that number as a string, "0" when none matched.
int64_t PostgresReportStore::deleteReceivedBefore(const std::string& cutoff) {
  std::lock_guard lock(writing_);
  const Result done = run(usable(writer_), "DELETE FROM reports WHERE received_at < $1", {cutoff},
                          "cannot delete old reports");
  return std::stoll(PQcmdTuples(done.get()));
}

// Takes no lock and uses writer_ as it is, so no other thread may be using the store's writer
// meanwhile. The same holds for setDerived.
std::vector<ReportStore::Ungrouped> PostgresReportStore::ungrouped(int limit) {
  const Result found =
      run(writer_.get(), kSelectUngrouped, {std::to_string(limit)}, "cannot read the old reports");
  std::vector<Ungrouped> rows;
  for (int row = 0; row < PQntuples(found.get()); ++row)
    rows.push_back(
        {number(found.get(), row, 0), text(found.get(), row, 1), text(found.get(), row, 2)});
  return rows;
}

// One transaction for the whole list, so the rows become grouped together. A row given an empty
// groupId would still count as ungrouped and be found again.
void PostgresReportStore::setDerived(const std::vector<std::pair<int64_t, Derived>>& rows) {
  run(writer_.get(), "BEGIN", {}, "cannot begin grouping old reports");
  for (const auto& [id, derived] : rows)
    run(writer_.get(), kSetDerived,
        {derived.appVersion, derived.groupId, derived.groupTitle, std::to_string(id)},
        "cannot group an old report");
  run(writer_.get(), "COMMIT", {}, "cannot group old reports");
}
