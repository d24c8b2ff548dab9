#include "engine/audio/AudioOutput.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

AudioOutput& AudioOutput::global() {
  static AudioOutput output;
  return output;
}

AudioOutput::~AudioOutput() {
  if (opening_.valid()) opening_.wait();
}

std::unique_ptr<AudioSink> AudioOutput::setSink(std::unique_ptr<AudioSink> sink) {
  takeOpened();
  std::swap(sink, sink_);
  return sink;
}

void AudioOutput::openInBackground(Opener open, Report report) {
  setSink(nullptr);
  report_ = std::move(report);
  opening_ = std::async(std::launch::async, std::move(open));
}

void AudioOutput::takeOpened() {
  if (!opening_.valid()) return;
  Opened opened = opening_.get();
  sink_ = std::move(opened.sink);
  if (!sink_ && report_) report_(opened.reason);
  report_ = nullptr;
}

AudioSink* AudioOutput::sink() {
  takeOpened();
  return sink_.get();
}

void AudioOutput::play(const std::string& path) {
  takeOpened();
  if (!sink_) return;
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
  takeOpened();
  if (sink_) sink_->stop();
}

}  // namespace engine
