#pragma once

#include <functional>
#include <string>

#include "app/progress/ProgressRecord.h"
#include "engine/core/DataFolder.h"

// The progress record's file, progress.json in the user's data folder. Every
// change is read, applied and written again under the folder's lock, so two
// runs of the app at once both keep what they recorded. A file that cannot be
// read is moved aside (progress.json.damaged-...) with a warning and a fresh
// record begins; the only copy is never written over. A change that cannot be
// written is still returned, for the screen to show, with a warning.
class ProgressStore {
 public:
  static constexpr const char* kFileName = "progress.json";

  explicit ProgressStore(engine::DataFolder folder = engine::DataFolder::current())
      : folder_(std::move(folder)) {}

  ProgressRecord load() const;
  // The record after the change, as the file now holds it.
  ProgressRecord recordTraced(const std::string& letter, int form, int stars) const;
  ProgressRecord recordCopied(const std::string& letter, int form) const;
  // Forgets everything: the file becomes an empty record. False, with a
  // warning, when it cannot be written.
  bool reset() const;

  // Today in the device's time zone, "YYYY-MM-DD".
  static std::string today();

 private:
  // The record on disk, or an empty one; false when a damaged file could not
  // be moved aside (and so must not be written over).
  bool readLocked(ProgressRecord& record) const;
  ProgressRecord change(const std::function<void(ProgressRecord&)>& apply) const;
  bool save(const ProgressRecord& record) const;

  engine::DataFolder folder_;
};
