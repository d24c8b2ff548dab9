#pragma once

#include <cstddef>
#include <functional>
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
  static AudioOutput& global();

  // Puts SINK in place (nullptr: silence) and gives back the one before.
  std::unique_ptr<AudioSink> setSink(std::unique_ptr<AudioSink> sink);
  AudioSink* sink() const { return sink_.get(); }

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
  std::unique_ptr<AudioSink> sink_;
  PendingCheck pending_;
  std::string waitingFor_;                                         // empty: none
  std::map<std::string, std::shared_ptr<const AudioClip>> clips_;  // nullptr: not usable
};

}  // namespace engine
