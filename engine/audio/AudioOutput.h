#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSink.h"

namespace engine {

// The program's sound: one sink, and the clips read so far, each read once,
// when it is first played. Without a sink (headless, no device) it is silent
// and reads nothing. Main thread only.
class AudioOutput {
 public:
  // What opening a sink gave: the sink, or nullptr and the reason there is none.
  struct Opened {
    std::unique_ptr<AudioSink> sink;
    std::string reason;
  };
  using Opener = std::function<Opened()>;
  using Report = std::function<void(const std::string& reason)>;

  static AudioOutput& global();
  ~AudioOutput();

  // Puts SINK in place (nullptr: silence) and gives back the one before; one
  // still being opened is waited for and goes too.
  std::unique_ptr<AudioSink> setSink(std::unique_ptr<AudioSink> sink);
  // Opens the sink with OPEN on a thread of its own, so the program starts
  // without waiting for the device (a driver's start-up, or its shutdown where
  // there is no device, a tenth of a second). The main thread takes it the
  // first time it needs it (play(), sink()), waiting only if it is not there
  // yet; where none opened, REPORT hears why then, on the main thread.
  void openInBackground(Opener open, Report report);
  // The sink, once one being opened is there.
  AudioSink* sink();

  // Plays the WAV file at PATH, cutting short the clip before. A file that
  // cannot be used is reported once, as an error line, and stays silent.
  void play(const std::string& path);
  void stop();

  // Where a clip's file may still be on its way (a page fetches its clips when
  // first wanted): asked before a file is first read, true means "not here
  // yet, coming". Such a clip is played once it has arrived (arrived()), if it
  // is still the last one asked for and nothing was stopped since.
  using PendingCheck = std::function<bool(const std::string& path)>;
  void setPendingCheck(PendingCheck check) { pending_ = std::move(check); }
  void arrived(const std::string& path);

  // Files read so far, usable or not.
  size_t clipsRead() const { return clips_.size(); }
  // Forgets them, so the next play reads its file again.
  void forgetClips() { clips_.clear(); }

 private:
  void takeOpened();

  std::unique_ptr<AudioSink> sink_;
  std::future<Opened> opening_;
  Report report_;
  PendingCheck pending_;
  std::string waitingFor_;                                         // empty: none
  std::map<std::string, std::shared_ptr<const AudioClip>> clips_;  // nullptr: not usable
};

}  // namespace engine
