#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "tools/report-receiver/ReportStore.h"

// Stores reports from one thread, as many at a time as have arrived: a batch
// is one transaction, so the cost of a commit is shared by every report that
// waited for it. A report is handed to its callback once it is committed (its
// id) or once storing it failed (the reason), never before.
//
// The same thread deletes reports older than the retention, when it starts
// and then every sweepSeconds.
class ReportWriter {
 public:
  // (id, or 0 with the reason why the report was not stored)
  using Stored = std::function<void(int64_t id, const std::string& problem)>;
  struct Retention {
    double days = 0;  // 0: keep everything
    double sweepSeconds = 3600;
  };
  static constexpr size_t kMostInBatch = 1000;
  static constexpr size_t kMostQueued = 20000;

  ReportWriter(ReportStore& store, Retention retention);
  // Stores what is queued, then stops.
  ~ReportWriter();
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;

  // False when kMostQueued reports are already waiting (the store is behind).
  bool submit(ReportStore::Incoming report, Stored stored);
  // Stores what is queued and stops taking more.
  void finish();

 private:
  struct Waiting {
    ReportStore::Incoming report;
    Stored stored;
  };

  void run();
  void store(std::deque<Waiting>& batch);
  void sweep();

  ReportStore& store_;
  const Retention retention_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Waiting> queue_;
  bool finishing_ = false;
  std::thread thread_;
};
