/*
 * Registers a listener with the engine's log on construction and removes it on destruction, so a
 * test can search or count the messages gathered in between.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

// Collects the log lines written while it lives.
class LogCapture {
 public:
  struct Line {
    std::string message;
    std::string stackTrace;
    engine::LogType type;
  };

  LogCapture() {
    id_ = engine::Log::addListener(
        [this](const std::string& message, const std::string& trace, engine::LogType type) {
          lines.push_back({message, trace, type});
        });
  }
  ~LogCapture() { engine::Log::removeListener(id_); }
  // The listener holds this object's address, so a copy would collect nothing, and its destructor
  // would remove the original's listener.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int count(engine::LogType type) const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.type == type; }));
  }
  // Matches a case-sensitive part of the message alone, not of the stack trace.
  bool contains(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line& l) { return l.message.find(text) != std::string::npos; });
  }

  std::vector<Line> lines;

 private:
  int id_;
};

}  // namespace testing_support
