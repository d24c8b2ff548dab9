#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Info, Warning, Error, Assert, Exception };

const char* logTypeName(LogType type);

// The engine's log: lines go to standard error (and an optional file) as
// "LEVEL: message" with the stack trace indented below, and to listeners.
// Safe to call from any thread; listeners hear only the main thread's lines.
// A listener that throws is caught and its failure written to standard error
// (and the file), never to the listeners, so it cannot loop. A listener that
// logs while it runs is not called again for that line: the inner line reaches
// the other listeners and the file, not the one already running.
class Log {
 public:
  using Listener =
      std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

  static void info(std::string_view message);
  static void warning(std::string_view message);
  static void error(std::string_view message);
  // A check that failed ("assert: ..."); reported like an error.
  static void assertion(std::string_view message);
  static void exception(std::string_view message, std::string_view stackTrace);
  static void write(LogType type, std::string_view message, std::string_view stackTrace = {});

  static int addListener(Listener listener);
  static void removeListener(int id);

  // Also append every line to this file; an empty path stops that.
  static bool setFile(const std::string& path);
  // A line could not be written to the file (a full disk): the file was given
  // up and standard error said so.
  static bool fileFailed();
  // Standard error echo, on by default; benchmarks turn it off.
  static void setEcho(bool echo);
  // The thread whose lines reach listeners; the first thread that logs, unless set.
  static void setMainThread();
};

}  // namespace engine
