#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  std::ofstream file;
  bool echo = true;
  std::thread::id mainThread = std::this_thread::get_id();
};

LogState& state() {
  static LogState s;
  return s;
}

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
    case LogType::Exception: return "exception";
  }
  return "info";
}

void Log::info(std::string_view message) { write(LogType::Info, message); }
void Log::warning(std::string_view message) { write(LogType::Warning, message); }
void Log::error(std::string_view message) { write(LogType::Error, message); }
void Log::exception(std::string_view message, std::string_view stackTrace) {
  write(LogType::Exception, message, stackTrace);
}

void Log::write(LogType type, std::string_view message, std::string_view stackTrace) {
  LogState& s = state();
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    const std::string line = formatLine(type, message, stackTrace);
    if (s.echo) std::fputs(line.c_str(), stderr);
    if (s.file.is_open()) s.file << line << std::flush;
    if (std::this_thread::get_id() != s.mainThread) return;
    for (auto& [id, listener] : s.listeners) listeners.push_back(listener);
  }
  // Called outside the lock so that a listener may log in turn.
  const std::string messageText(message), traceText(stackTrace);
  for (auto& listener : listeners) listener(messageText, traceText, type);
}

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

bool Log::setFile(const std::string& path) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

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
