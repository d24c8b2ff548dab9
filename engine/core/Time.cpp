/*
 * Reads the frame clock from the current Runtime, answering 0 when there is none, and the calendar
 * time from the system.
 */
#include "engine/core/Time.h"

#include <ctime>

#include "engine/core/Runtime.h"

namespace engine {

double Time::deltaTime() {
  Runtime* runtime = Runtime::current();
  return runtime ? runtime->deltaTime() : 0.0;
}

double Time::time() {
  Runtime* runtime = Runtime::current();
  return runtime ? runtime->time() : 0.0;
}

double Time::timeSinceSceneLoad() {
  Runtime* runtime = Runtime::current();
  return runtime ? runtime->time() - runtime->sceneLoadTime() : 0.0;
}

uint64_t Time::frameCount() {
  Runtime* runtime = Runtime::current();
  return runtime ? runtime->frameCount() : 0;
}

std::string Time::localNow(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  // strftime() returns the length written, or 0 when the text and its terminator exceed 64 bytes,
  // which gives an empty string.
  return std::string(text, std::strftime(text, sizeof text, format, &local));
}

}  // namespace engine
