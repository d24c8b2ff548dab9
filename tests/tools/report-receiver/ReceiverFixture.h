#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/net/WebForm.h"
#include "support/core/ChildProcess.h"
#include "support/core/Program.h"
#include "tools/report-receiver/ScratchPostgres.h"

namespace receiver_testing {

constexpr const char* kReportPath = "/ErrorLogCollector/error_collector.php";
constexpr const char* kFormType = "application/x-www-form-urlencoded";
const std::vector<std::string> kFieldNames = {"bundle_id",     "device_type", "url",
                                              "object_caller", "error_type",  "error_text"};
const std::vector<std::string> kPlain = {"org.x_1.0_PC", "Phone 1", "org.x", "Caller", "X", "S"};

inline engine::WebForm reportOf(const std::vector<std::string>& values) {
  engine::WebForm form;
  for (size_t i = 0; i < kFieldNames.size(); ++i) form.add(kFieldNames[i], values[i]);
  return form;
}

// A receiver closes a connection whose body it refuses before reading it:
// writing the rest must fail, not end the test program.
inline const bool kNoSigpipe = [] {
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}();

enum class Store { Sqlite, Postgres };

// The one scratch PostgreSQL server of this test program, made on first use.
inline ScratchPostgres& scratchPostgres() {
  static ScratchPostgres server(ScratchPostgres::Options{});
  return server;
}

// Where a test's reports go: a file in its folder, or a database of its own.
inline std::string databaseFor(Store store, const testing_support::TempDir& dir) {
  if (store == Store::Sqlite) return (dir.path() / "reports.db").string();
  static int made = 0;
  return scratchPostgres().createDatabase("test_" + std::to_string(getpid()) + "_" +
                                          std::to_string(++made));
}

// The receiver as a program of its own, on a port of the system's choosing.
class Receiver {
 public:
  explicit Receiver(const std::string& database, std::vector<std::string> extra = {})
      : process_("hijaiyah-report-receiver", arguments(database, std::move(extra))) {
    const std::string prefix = "Listening on http://127.0.0.1:";
    while (const auto line = process_.readLine(std::chrono::seconds(30))) {
      if (line->rfind(prefix, 0) == 0) {
        port_ = std::stoi(line->substr(prefix.size()));
        break;
      }
      before_.push_back(*line);
    }
  }

  bool listening() const { return port_ > 0; }
  // What it printed before it listened (or instead).
  const std::vector<std::string>& linesBefore() const { return before_; }
  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  httplib::Client client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_keep_alive(false);
    client.set_tcp_nodelay(true);  // the header and the body in one go, as a phone sends them
    return client;
  }

  int post(const std::string& body, const std::string& type = kFormType,
           std::string* answer = nullptr) const {
    const auto result = client().Post(kReportPath, body, type);
    if (!result) return -1;
    if (answer) *answer = result->body;
    return result->status;
  }
  nlohmann::ordered_json list(const std::string& query = "") const {
    const auto result = client().Get(std::string("/reports") + query);
    if (!result || result->status != 200) return nullptr;
    return nlohmann::ordered_json::parse(result->body);
  }
  testing_support::ChildProcess& process() { return process_; }

 private:
  static std::vector<std::string> arguments(const std::string& database,
                                            std::vector<std::string> extra) {
    std::vector<std::string> words = {"--port", "0", "--database", database};
    words.insert(words.end(), extra.begin(), extra.end());
    return words;
  }

  testing_support::ChildProcess process_;
  int port_ = 0;
  std::vector<std::string> before_;
};

// Each test of a suite derived from this runs once on each store.
class StoreTest : public testing::TestWithParam<Store> {
 protected:
  std::string database() { return databaseFor(GetParam(), dir); }
  testing_support::TempDir dir;
};

inline std::string storeName(const testing::TestParamInfo<Store>& info) {
  return info.param == Store::Sqlite ? "Sqlite" : "Postgres";
}

}  // namespace receiver_testing
