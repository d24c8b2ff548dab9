/*
 * Passes reports from the submitting threads to one worker thread through a queue guarded by
 * mutex_. run() takes a batch off the queue, lets go of the lock and gives the batch to store(),
 * so submit() does not wait for the database. finish() sets finishing_, after which nothing more
 * is accepted, and returns once the worker has emptied the queue. After a first sweep in the
 * constructor, the worker also deletes old reports between batches.
 */
#include "tools/report-receiver/ReportWriter.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <vector>

namespace {

// A field fit for one line of the terminal: control characters become "?",
// and long text is cut.
std::string printable(const std::string& text) {
  constexpr size_t kMaxShown = 120;
  std::string shown = text.substr(0, kMaxShown);
  // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and turning
  // into "?".
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text.size() > kMaxShown ? shown + "..." : shown;
}

}  // namespace

ReportWriter::ReportWriter(ReportStore& store, Retention retention)
    : store_(store), retention_(retention) {
  // The first sweep before any report is taken, so a start says what it deleted.
  if (retention_.days > 0) sweep();
  // Started last, when the mutex, the queue and the flag that run() uses are in place.
  thread_ = std::thread([this] { run(); });
}

ReportWriter::~ReportWriter() { finish(); }

bool ReportWriter::submit(ReportStore::Incoming report, Stored stored) {
  {
    std::lock_guard lock(mutex_);
    // Checked under the same lock as the push, so no report can slip in after the worker has seen
    // finishing_ with an empty queue and returned.
    if (finishing_ || queue_.size() >= kMostQueued) return false;
    queue_.push_back({std::move(report), std::move(stored)});
  }
  wake_.notify_one();
  return true;
}

void ReportWriter::finish() {
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  wake_.notify_one();
  // A second call, such as the destructor's after an explicit finish(), finds nothing to join. A
  // Stored callback must not call this, as it runs on the thread being joined.
  if (thread_.joinable()) thread_.join();
}

void ReportWriter::run() {
  using Clock = std::chrono::steady_clock;
  const auto every = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(retention_.sweepSeconds));
  auto nextSweep = Clock::now() + every;
  std::unique_lock lock(mutex_);
  while (true) {
    if (retention_.days > 0 && Clock::now() >= nextSweep) {
      lock.unlock();
      sweep();
      lock.lock();
      nextSweep = Clock::now() + every;
    }
    // finishing_ ends the loop only once the queue is empty, so 2500 waiting reports still go out
    // as batches of 1000, 1000 and 500. A wake-up with nothing to do just goes round again.
    if (queue_.empty() && finishing_) return;
    if (queue_.empty()) {
      if (retention_.days > 0) wake_.wait_until(lock, nextSweep);
      else wake_.wait(lock);
      continue;
    }
    std::deque<Waiting> batch;
    while (!queue_.empty() && batch.size() < kMostInBatch) {
      batch.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
    lock.unlock();
    store(batch);
    lock.lock();
  }
}

void ReportWriter::store(std::deque<Waiting>& batch) {
  std::vector<ReportStore::Incoming> reports;
  reports.reserve(batch.size());
  for (Waiting& waiting : batch) reports.push_back(std::move(waiting.report));
  std::vector<int64_t> ids;
  std::string problem;
  try {
    ids = store_.addAll(reports);
  } catch (const std::exception& e) {
    problem = e.what();
    std::fprintf(stderr, "hijaiyah-report-receiver: %s\n", problem.c_str());
  }
  // Relies on addAll() returning ids in the order of the reports. Callbacks run here without
  // mutex_ held, and they must not throw, since nothing in run() would catch it.
  for (size_t i = 0; i < batch.size(); ++i) batch[i].stored(problem.empty() ? ids[i] : 0, problem);
  if (!problem.empty()) return;
  for (size_t i = 0; i < reports.size(); ++i)
    std::printf("report %lld from %s: %s\n", static_cast<long long>(ids[i]),
                printable(reports[i].form.value("bundle_id")).c_str(),
                printable(reports[i].form.value("error_type")).c_str());
  std::fflush(stdout);
}

void ReportWriter::sweep() {
  try {
    const int64_t gone = store_.deleteReceivedBefore(ReportStore::daysAgo(retention_.days));
    if (gone > 0) {
      std::printf("deleted %lld reports older than %g days\n", static_cast<long long>(gone),
                  retention_.days);
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    // A failed sweep is only logged, so it neither stops the start nor ends the worker; the next
    // interval tries again.
    std::fprintf(stderr, "hijaiyah-report-receiver: %s\n", e.what());
  }
}
