#pragma once

// What every program of the app does first, before it reads a setting or an
// asset: declares the app's settings (AppSettings), names the user's data
// folder ("hijaiyah" under the platform's data home) and tells the engine where
// the app's assets are: HIJAIYAH_ASSETS when set, else the platform's folder
// (beside the program), else the build's own asset folder.
class AppStartup {
 public:
  static void prepare();
  // After the settings file: tells the engine who the app is and what device
  // it runs on, from the "app" settings; an unknown platform name warns and
  // the host's is kept.
  static void configureApplication();
  // After the settings file and the data folder are known: the parents' saved
  // choices (under what the file or the environment gives), then the above.
  static void afterSettings();
  // Runs a program's main: whatever escapes its own handling is logged and
  // ends it with status 1, never with an abort.
  static int runGuarded(int (*program)(int, char**), int argc, char** argv);
};
