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
#ifdef __EMSCRIPTEN__
  // A page's program has no threads, and a browser's device opens at once
  // (suspended until the first tap).
  std::promise<Opened> opened;
  opened.set_value(open());
  opening_ = opened.get_future();
#else
  opening_ = std::async(std::launch::async, std::move(open));
#endif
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
  takeOpened();
  waitingFor_.clear();
  if (sink_) sink_->stop();
}

void AudioOutput::arrived(const std::string& path) {
  if (path.empty() || path != waitingFor_) return;
  waitingFor_.clear();
  play(path);
}

}  // namespace engine
