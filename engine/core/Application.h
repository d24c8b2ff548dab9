#pragma once

#include <string>

namespace engine {

enum class Platform { Android, IPhone, Linux, Windows, OSX };

const char* platformName(Platform platform);
// Parses "android", "iphone", "linux", "windows", "osx"; false for anything else.
bool parsePlatform(const std::string& text, Platform& platform);

// What the app knows about itself and the device it runs on. The app tells
// the engine who it is at start-up (configure); until then the identifier and
// version are empty and the platform and device model are the host's.
class Application {
 public:
  struct Info {
    std::string identifier;
    std::string version;
    Platform platform = hostPlatform();
    bool developmentBuild = false;
    std::string deviceModel = hostDeviceModel();
  };

  static const Info& info();
  static void configure(Info info);

  static const std::string& identifier() { return info().identifier; }
  static const std::string& version() { return info().version; }
  static Platform platform() { return info().platform; }
  static bool isDevelopmentBuild() { return info().developmentBuild; }
  static const std::string& deviceModel() { return info().deviceModel; }

  // Asks the player to stop after the current frame.
  static void quit();

  static Platform hostPlatform();
  static std::string hostDeviceModel();
};

}  // namespace engine
