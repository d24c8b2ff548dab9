/*
 * Loads and changes the progress file, one whole record at a time. readLocked supplies the
 * starting record and tells whether the file may be written, and change applies an edit to that
 * record and saves it if so. Neither readLocked nor save takes the folder's lock, so the public
 * methods, or change on their behalf, must hold it around them.
 */
#include "app/progress/ProgressStore.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
using Contents = engine::DataFolder::Contents;
}  // namespace

std::string ProgressStore::today() { return engine::Time::localNow("%Y-%m-%d"); }

bool ProgressStore::readLocked(ProgressRecord& record) const {
  // Emptied first, so every path that does not parse a file leaves a fresh record.
  record = {};
  const Contents contents = folder_.read(kFileName);
  // No file yet is the normal first start: no warning, and writing is allowed.
  if (contents.state == Contents::State::Missing) return true;
  std::string problem = contents.reason;
  // In any other state the bytes are not parsed, and the folder's own reason goes into the
  // warning.
  if (contents.state == Contents::State::Read) {
    try {
      record = ProgressRecord::parse(contents.bytes);
      return true;
    } catch (const ProgressError& e) {
      problem = folder_.path(kFileName).string() + ": " + e.what();
    }
  }
  std::string reason;
  const std::string aside = folder_.setAside(kFileName, &reason);
  if (aside.empty()) {
    engine::Log::warning("The progress file cannot be read (" + problem + ") nor moved aside (" +
                         reason + "), so progress starts afresh and is not saved");
    return false;
  }
  engine::Log::warning("The progress file cannot be read (" + problem + "); it is kept as " +
                       folder_.path(aside).string() + " and progress starts afresh");
  return true;
}

ProgressRecord ProgressStore::load() const {
  const engine::DataFolder::Lock lock = folder_.lock();
  ProgressRecord record;
  // The result matters only to a caller that writes, so it is not used here.
  readLocked(record);
  return record;
}

ProgressRecord ProgressStore::change(const std::function<void(ProgressRecord&)>& apply) const {
  // Held until the function returns. Released between reading and writing, it would let another
  // run save in the gap and have its change overwritten.
  const engine::DataFolder::Lock lock = folder_.lock();
  ProgressRecord record;
  const bool writable = readLocked(record);
  apply(record);
  if (writable) save(record);
  return record;
}

bool ProgressStore::save(const ProgressRecord& record) const {
  std::string reason;
  if (folder_.write(kFileName, record.toJson(), &reason)) return true;
  engine::Log::warning("Progress is not saved: " + reason);
  return false;
}

ProgressRecord ProgressStore::recordTraced(const std::string& letter, int form, int stars) const {
  const std::string date = today();
  return change([&](ProgressRecord& r) { r.recordTraced(letter, form, stars, date); });
}

ProgressRecord ProgressStore::recordCopied(const std::string& letter, int form) const {
  const std::string date = today();
  return change([&](ProgressRecord& r) { r.recordCopied(letter, form, date); });
}

bool ProgressStore::reset() const {
  const engine::DataFolder::Lock lock = folder_.lock();
  return save(ProgressRecord{});
}
