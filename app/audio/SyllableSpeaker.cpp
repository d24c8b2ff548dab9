/*
 * Plays the clip of a requested syllable and keeps the syllable so that the button can repeat it.
 * speak() and forget() change the remembered syllable and then refresh the button, while a click
 * goes straight to play(). The phoneme table is loaded by the first play() that finds sound on and
 * a device present, and its outcome is kept for later calls.
 */
#include "app/audio/SyllableSpeaker.h"

#include <filesystem>

#include "app/reading/LetterTable.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace {
std::string join(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}
}  // namespace

void SyllableSpeaker::start() {
  if (speakerBtn) speakerBtn->onClick.addListener(*this, [this] { SpeakerClick(); });
  showLook();
}

// The syllable is remembered even if play() stays silent, so the button can still say it once
// sound is turned on.
void SyllableSpeaker::speak(const Syllable& syllable) {
  last = syllable;
  showLook();
  play(syllable);
}

void SyllableSpeaker::forget() {
  last.reset();
  showLook();
}

void SyllableSpeaker::SpeakerClick() {
  if (last) play(*last);
}

void SyllableSpeaker::showLook() {
  if (speakerBtn) speakerBtn->interactable = last.has_value();
}

void SyllableSpeaker::play(const Syllable& syllable) {
  engine::AudioOutput& output = engine::AudioOutput::global();
  // Asked on every call, since the setting can change during a run, and before table(), so a
  // silent run reads no content.
  if (!engine::Settings::global().getBool("app.sound") || !output.sink()) return;
  const PhonemeTable* spoken = table();
  if (!spoken) return;
  const auto path = spoken->clipPath(syllable);
  if (!path) {
    const std::string what = "letter " + std::to_string(syllable.huruf) + " with " +
                             Huruf::tandaBacaName(syllable.tandaBaca) +
                             (syllable.tasydid ? " and tasydid" : "");
    // insert() reports true only the first time, so each letter and mark is logged once however
    // often it is asked for.
    if (reported.insert(what).second)
      engine::Log::error("The phoneme table has no syllable for " + what);
    // Without this the previous clip would run on and pass for the syllable that has none.
    output.stop();
    return;
  }
  output.play(*path);
}

const PhonemeTable* SyllableSpeaker::table() {
  if (tableRead) return phonemes ? &*phonemes : nullptr;
  // Set before the attempt, so a failed load is neither repeated nor logged again on the next
  // syllable.
  tableRead = true;
  // A build without espeak-ng has no clips at all: that is silence, not a fault.
  std::error_code error;
  if (!std::filesystem::is_directory(PhonemeTable::clipDirectory(), error)) {
    engine::Log::info("This build has no spoken syllables (" + PhonemeTable::clipDirectory() +
                      " is missing), so the letters are not read aloud");
    return nullptr;
  }
  try {
    const LetterTable letters = LetterTable::load(LetterTable::defaultPath());
    std::vector<std::string> missing;
    phonemes = PhonemeTable::load(PhonemeTable::defaultPath()).alignedTo(letters, missing);
    if (!missing.empty())
      engine::Log::error("The phoneme table has no entry for " + join(missing) +
                         ", so these letters are not read aloud");
  } catch (const ContentError& e) {
    engine::Log::error(std::string("The letters are not read aloud: ") + e.what());
  }
  return phonemes ? &*phonemes : nullptr;
}

void SyllableSpeaker::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("speakerBtn", speakerBtn);
}
