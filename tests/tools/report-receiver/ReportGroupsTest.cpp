/*
 * Runs a real receiver and checks that reports whose error types mask to the same title end up in
 * one group, on the pages and in the JSON list. Reports go in by POST and are read back over HTTP,
 * while the test works out the expected group id with ReportGroup. One suite repeats this on each
 * store; a separate test opens an SQLite file with an older table.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "ReceiverFixture.h"
#include "tools/report-receiver/ReportGroup.h"

using receiver_testing::kPlain;
using receiver_testing::Receiver;
using receiver_testing::reportOf;
using receiver_testing::StoreTest;
using testing::HasSubstr;

namespace {

// Builds the six values in the order of kFieldNames. Only the three that matter for grouping vary;
// the others are fixed.
std::vector<std::string> report(const std::string& bundle, const std::string& device,
                                const std::string& type) {
  return {bundle, device, "org.x", "Caller", type, "trace"};
}

class ReportGroupsTest : public StoreTest {};

TEST_P(ReportGroupsTest, ReportsOfOneErrorTypeFormAGroupNewestFirst) {
  Receiver receiver(database());
  ASSERT_TRUE(receiver.listening());
  // The first three mask to "Texture # too big at 0x…" and come from versions 1.0, 1.1 and 1.1,
  // which the page lists once each as "1.0, 1.1". The last is a group of its own and, being
  // newest, moves to the top.
  const std::vector<std::vector<std::string>> reports = {
      report("org.x_1.0_ANDROID", "Pixel 7", "Texture 12 too big at 0x7ffd"),
      report("org.x_1.1_ANDROID", "Pixel 8", "Texture 64 too big at 0x55aa"),
      report("org.x_1.1_iPHONE", "iPhone 12", "Texture 8 too big at 0x1234"),
      report("org.x_1.1_ANDROID", "Pixel 8", "No letters in /data/app/letters.json"),
  };
  for (const auto& values : reports) ASSERT_EQ(receiver.post(reportOf(values).encoded()), 200);

  const auto page = receiver.client().Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_THAT(page->get_header_value("Content-Type"), HasSubstr("text/html"));
  const std::string& html = page->body;
  const size_t letters = html.find("No letters in …/letters.json");
  const size_t texture = html.find("Texture # too big at 0x…");
  ASSERT_NE(letters, std::string::npos);
  ASSERT_NE(texture, std::string::npos);
  EXPECT_LT(letters, texture);  // seen last, shown first
  EXPECT_THAT(html, HasSubstr("1.0, 1.1"));

  // The id is computed from the masked title, so this request finds the group only if the receiver
  // masks and hashes the same way.
  const std::string id = ReportGroup::id("Texture # too big at 0x…");
  const auto group = receiver.client().Get("/groups/" + id);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->status, 200);
  EXPECT_THAT(group->body, HasSubstr("3 reports from 3 devices"));
  EXPECT_THAT(group->body, HasSubstr("iPhone 12"));
  // That path occurs only in the raw text of the other group's report, which must not show up
  // here.
  EXPECT_EQ(group->body.find("/data/app"), std::string::npos);

  const auto listed = receiver.list("?group=" + id);
  EXPECT_EQ(listed["reports"].size(), 3u);
  // A well-formed id that no report has and an encoded path that climbs out of the folder both get
  // a plain 404.
  EXPECT_EQ(receiver.client().Get("/groups/0000000000000000")->status, 404);
  EXPECT_EQ(receiver.client().Get("/groups/..%2f..%2fetc")->status, 404);
}

INSTANTIATE_TEST_SUITE_P(Stores, ReportGroupsTest,
                         testing::Values(receiver_testing::Store::Sqlite,
                                         receiver_testing::Store::Postgres),
                         receiver_testing::storeName);

// A file of the first receiver, without the group columns, is brought up to
// date when a receiver opens it: its old reports are grouped too.
TEST(ReportStoreMigrationTest, AnOlderReceiversFileGetsItsGroups) {
  // Declared before the receiver, so it is destroyed after it and the folder outlasts the program
  // that uses the file.
  testing_support::TempDir dir;
  const std::string path = (dir.path() / "old.db").string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Both rows mask to "Disk # full", but the table has no column that says so: the receiver has to
  // work it out from error_type.
  const char* old =
      "CREATE TABLE reports (id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " received_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),"
      " bundle_id TEXT NOT NULL, device_type TEXT NOT NULL, url TEXT NOT NULL,"
      " object_caller TEXT NOT NULL, error_type TEXT NOT NULL, error_text TEXT NOT NULL);"
      "INSERT INTO reports (bundle_id, device_type, url, object_caller, error_type, error_text)"
      " VALUES ('org.x_0.9_PC', 'd', 'u', 'o', 'Disk 3 full', 't'),"
      " ('org.x_0.9_PC', 'e', 'u', 'o', 'Disk 4 full', 't');";
  ASSERT_EQ(sqlite3_exec(db, old, nullptr, nullptr, nullptr), SQLITE_OK);
  // This connection is closed before the receiver starts, so the receiver is the only one to have
  // the file open while it changes the table.
  sqlite3_close(db);

  Receiver receiver(path);
  ASSERT_TRUE(receiver.listening());
  EXPECT_EQ(receiver.list()["count"], 2);
  // Two old reports and this one, from devices d, e and f, give the "3 reports from 3 devices"
  // below. That holds only if old rows get the same id as new ones.
  ASSERT_EQ(receiver.post(reportOf(report("org.x_1.0_PC", "f", "Disk 5 full")).encoded()), 200);
  const auto group = receiver.client().Get("/groups/" + ReportGroup::id("Disk # full"));
  ASSERT_TRUE(group);
  EXPECT_EQ(group->status, 200);
  EXPECT_THAT(group->body, HasSubstr("3 reports from 3 devices"));
}

}  // namespace
