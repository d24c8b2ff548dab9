#pragma once

// The app's settings in the engine's registry: every key with its type,
// default, environment variable and whether it is a secret, the ad layer's
// own keys with them. Every program of the app declares them once at
// start-up (AppStartup), before it reads a settings file; declaring again
// does nothing.
class AppSettings {
 public:
  static void declare();
};
