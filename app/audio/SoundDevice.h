#pragma once

// The audio device for one run of the program, closed when this goes. A window
// opens it; a headless run only when SDL_AUDIODRIVER names a driver (a test
// playing into SDL's dummy or disk driver). It opens while the setting
// app.sound is off too, so that turning it on in the parents' corner is heard
// at once; the speaker stays silent while it is off. Where no device opens,
// the app stays silent and the log says why in one information line.
class SoundDevice {
 public:
  explicit SoundDevice(bool headless);
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;
};
