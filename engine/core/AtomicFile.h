#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// A file written whole or not at all. What is written goes to a temporary file
// beside PATH, which takes PATH's place only when every write, the flush to the
// disk and the rename succeeded; on any failure, or when the writer goes without
// commit(), the temporary is removed and PATH is as it was. So a full disk
// leaves no half-written picture or tree behind.
//
// A PATH that exists and is not a regular file (a device, a pipe) cannot be
// replaced: it is written in place, and a failed write is still reported.
//
// Every file the program writes whole goes through here: shots, dumps, PNG
// files and the user's data folder.
//
//   AtomicFile file(path);
//   std::fwrite(data, 1, size, file.stream());
//   if (!file.commit()) report(file.error());
class AtomicFile {
 public:
  // The steps of a write, for a watcher; Renamed is the moment the file is written.
  enum class Stage { TemporaryOpened, TemporaryWritten, TemporaryFlushed, Renamed };
  using Watcher = std::function<void(Stage stage)>;

  explicit AtomicFile(std::string path, Watcher watcher = nullptr);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Where to write; nullptr when the file could not be opened (see error()).
  std::FILE* stream() const { return stream_; }
  bool ok() const { return error_.empty(); }
  // Why the file cannot be written: "No space left on device", ...
  const std::string& error() const { return error_; }

  bool write(std::string_view bytes);
  // Flushes, closes and puts the file in place; false with error() set when a
  // step failed, every earlier write included.
  bool commit();

 private:
  void fail(const std::string& what);
  void discard();
  void tell(Stage stage) const;
  void flushFolder() const;

  std::string path_;
  std::string temporary_;  // empty when writing in place
  std::FILE* stream_ = nullptr;
  std::string error_;
  Watcher watcher_;
  bool committed_ = false;
};

}  // namespace engine
