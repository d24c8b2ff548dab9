/*
 * Keeps one process-wide Info record, which configure replaces and the static accessors read, and
 * works out the platform and device model of the host for its defaults.
 */
#include "engine/core/Application.h"

#include <sys/utsname.h>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Built on first use, which is when the host defaults in Info's initialisers run.
Application::Info& mutableInfo() {
  static Application::Info info;
  return info;
}
}  // namespace

const char* platformName(Platform platform) {
  switch (platform) {
    case Platform::Android: return "android";
    case Platform::IPhone: return "iphone";
    case Platform::Linux: return "linux";
    case Platform::Windows: return "windows";
    case Platform::OSX: return "osx";
  }
  return "linux";
}

bool parsePlatform(const std::string& text, Platform& platform) {
  for (Platform p :
       {Platform::Android, Platform::IPhone, Platform::Linux, Platform::Windows, Platform::OSX})
    if (text == platformName(p)) {
      // PLATFORM is written only on a match, so a caller's default survives a false return.
      platform = p;
      return true;
    }
  return false;
}

const Application::Info& Application::info() { return mutableInfo(); }

void Application::configure(Info info) { mutableInfo() = std::move(info); }

void Application::quit() {
  // Does nothing when no runtime is current.
  if (Runtime* runtime = Runtime::current()) runtime->requestQuit();
}

Platform Application::hostPlatform() {
#if defined(__ANDROID__)
  return Platform::Android;
#elif defined(__APPLE__)
  return Platform::OSX;
#elif defined(_WIN32)
  return Platform::Windows;
#else
  return Platform::Linux;
#endif
}

std::string Application::hostDeviceModel() {
  // Gives the system and machine names, such as "Linux x86_64".
  utsname name{};
  if (uname(&name) != 0) return "unknown";
  return std::string(name.sysname) + " " + name.machine;
}

}  // namespace engine
