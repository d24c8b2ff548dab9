#include "engine/audio/AudioOutput.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

AudioOutput& AudioOutput::global() {
  static AudioOutput output;
  return output;
}

std::unique_ptr<AudioSink> AudioOutput::setSink(std::unique_ptr<AudioSink> sink) {
  std::swap(sink, sink_);
  return sink;
}

void AudioOutput::play(const std::string& path) {
  if (!sink_) return;
  waitingFor_.clear();
  if (pending_ && !clips_.contains(path) && pending_(path)) {
    waitingFor_ = path;
    sink_->stop();  // what sounded belonged to something else
    return;
  }
  auto [entry, isNew] = clips_.try_emplace(path);
  if (isNew) {
    try {
      entry->second = AudioClip::load(path);
    } catch (const AudioError& e) {
      Log::error(e.what());
    }
  }
  // Even a clip that cannot sound cuts the one before: what it cut belonged to something else.
  if (entry->second) sink_->play(entry->second);
  else sink_->stop();
}

void AudioOutput::stop() {
  waitingFor_.clear();
  if (sink_) sink_->stop();
}

void AudioOutput::arrived(const std::string& path) {
  if (path.empty() || path != waitingFor_) return;
  waitingFor_.clear();
  play(path);
}

}  // namespace engine
