/*
 * Formats log lines and sends them to standard error, an optional file and the registered
 * listeners, with one mutex-guarded LogState shared by the calls. write() does its output under
 * the lock, copies out the listeners that may hear the line, then calls them after unlocking, and
 * only on the main thread. callListener() marks each one as running, which is how a nested write()
 * knows to skip it, and reports a throwing listener through writeRaw(), which bypasses listeners.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

// Read and changed only with mutex held. mainThread starts as whichever thread first reaches
// state(), until setMainThread() replaces it.
struct LogState {
  std::mutex mutex;
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  std::FILE* file = nullptr;
  std::string filePath;
  bool fileFailed = false;
  bool echo = true;
  std::thread::id mainThread = std::this_thread::get_id();
};

// Built on first use, which C++ makes thread-safe, so code running during static initialization
// can already log.
LogState& state() {
  static LogState s;
  return s;
}

// Empty trace lines are dropped: "a\n\nb" gives two indented lines. Only the trace is indented;
// line breaks inside the message stay as they are.
std::string formatLine(LogType type, std::string_view message, std::string_view stackTrace) {
  std::string line = logTypeName(type);
  line += ": ";
  line += message;
  line += '\n';
  size_t start = 0;
  while (start < stackTrace.size()) {
    size_t end = stackTrace.find('\n', start);
    if (end == std::string_view::npos) end = stackTrace.size();
    if (end > start) {
      line += "    ";
      line += stackTrace.substr(start, end - start);
      line += '\n';
    }
    start = end + 1;
  }
  return line;
}

}  // namespace

const char* logTypeName(LogType type) {
  switch (type) {
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    case LogType::Assert: return "assert";
    case LogType::Exception: return "exception";
  }
  // Reached only by a value outside the enumerators.
  return "info";
}

void Log::info(std::string_view message) { write(LogType::Info, message); }
void Log::warning(std::string_view message) { write(LogType::Warning, message); }
void Log::error(std::string_view message) { write(LogType::Error, message); }
void Log::assertion(std::string_view message) { write(LogType::Assert, message); }
void Log::exception(std::string_view message, std::string_view stackTrace) {
  write(LogType::Exception, message, stackTrace);
}

namespace {

// The listeners running on this thread, so that a line a listener logs does not
// reach that same listener again.
thread_local std::vector<int> t_running;

bool isRunning(int id) {
  return std::find(t_running.begin(), t_running.end(), id) != t_running.end();
}

// Appends LINE to the log file, if there is one. A line that cannot be written
// (a full disk) ends the file's part: standard error says so, once, and
// Log::fileFailed() remembers it. The caller holds the mutex.
void writeToFile(LogState& s, const std::string& line) {
  if (!s.file) return;
  // Flushed line by line, so a full disk shows up at the line it affects rather than at some later
  // write.
  if (std::fputs(line.c_str(), s.file) >= 0 && std::fflush(s.file) == 0) return;
  // errno is read before fclose, which may overwrite it.
  const std::string reason = std::strerror(errno);
  std::fclose(s.file);
  s.file = nullptr;
  s.fileFailed = true;
  std::fputs(("error: the log file \"" + s.filePath + "\" cannot be written (" + reason +
              "); from here on the log goes to standard error only\n")
                 .c_str(),
             stderr);
}

// Takes the mutex itself, so the caller must not hold it: std::mutex is not recursive. It prints
// to standard error even when echo is off.
void writeRaw(LogState& s, const std::string& line) {
  std::lock_guard lock(s.mutex);
  std::fputs(line.c_str(), stderr);
  writeToFile(s, line);
}

void callListener(LogState& s, int id, const Log::Listener& listener, const std::string& message,
                  const std::string& trace, LogType type) {
  // Nested calls stack up: if listener 1 logs and listener 2 logs while hearing that, both ids are
  // here and neither is called for the innermost line.
  t_running.push_back(id);
  try {
    listener(message, trace, type);
  } catch (const std::exception& e) {
    writeRaw(s, formatLine(LogType::Exception, std::string("A log listener failed: ") + e.what(),
                           "while handling: " + message));
  } catch (...) {
    writeRaw(s, formatLine(LogType::Exception, "A log listener failed with an unknown exception",
                           "while handling: " + message));
  }
  t_running.pop_back();
}

}  // namespace

void Log::write(LogType type, std::string_view message, std::string_view stackTrace) {
  LogState& s = state();
  std::vector<std::pair<int, Listener>> listeners;
  {
    std::lock_guard lock(s.mutex);
    const std::string line = formatLine(type, message, stackTrace);
    if (s.echo) std::fputs(line.c_str(), stderr);
    writeToFile(s, line);
    // Lines from other threads end here, already echoed and filed.
    if (std::this_thread::get_id() != s.mainThread) return;
    // Copies are taken so that a listener can add or remove listeners without deadlock or breaking
    // this loop; one removed during the round still hears the current line. The map's order calls
    // them by rising id, the order they were added.
    for (auto& [id, listener] : s.listeners)
      if (!isRunning(id)) listeners.emplace_back(id, listener);
  }
  if (listeners.empty()) return;
  // Called outside the lock so that a listener may log in turn.
  const std::string messageText(message), traceText(stackTrace);
  for (auto& [id, listener] : listeners)
    callListener(s, id, listener, messageText, traceText, type);
}

// Ids count up from 1 and are not reused, so a stale id cannot remove a newer listener.
int Log::addListener(Listener listener) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  const int id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::removeListener(int id) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

// Closes the previous file and clears the failure flag even if the new one cannot be opened. In
// that case it returns false and logging goes on without a file, while fileFailed() stays false,
// since it reports failed writes only.
bool Log::setFile(const std::string& path) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.filePath = path;
  s.fileFailed = false;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

bool Log::fileFailed() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return s.fileFailed;
}

// Affects only the echo in write(); a failing listener or log file is still reported on standard
// error.
void Log::setEcho(bool echo) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

void Log::setMainThread() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.mainThread = std::this_thread::get_id();
}

}  // namespace engine
