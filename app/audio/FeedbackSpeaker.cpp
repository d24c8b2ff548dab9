/*
 * Plays the praise and miss clips, and picks the praise word. Praise draws from the table that
 * words() loads on first need, and returns the word's text whether or not CanPlay lets the clip
 * sound.
 */
#include "app/audio/FeedbackSpeaker.h"

#include <filesystem>

#include "app/audio/PhonemeTable.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"

std::string FeedbackSpeaker::Praise() {
  const PraiseWords* praise = words();
  if (!praise) return "";
  const int count = static_cast<int>(praise->words.size());
  // Any but the last one said.
  const bool skip = count > 1 && last >= 0;
  // With 4 words and last at 1, the draw is 0, 1 or 2, and 1 and 2 then move up to 2 and 3. A
  // table of one word repeats it.
  int pick = engine::Random::range(0, skip ? count - 1 : count);
  if (skip && pick >= last) ++pick;
  last = pick;
  const PraiseWords::Word& word = praise->words[static_cast<size_t>(pick)];
  if (CanPlay()) engine::AudioOutput::global().play(PraiseWords::clipPath(word));
  return word.say;
}

void FeedbackSpeaker::Miss() {
  if (CanPlay()) engine::AudioOutput::global().play(missClipPath());
}

std::string FeedbackSpeaker::missClipPath() { return PhonemeTable::clipDirectory() + "/miss.wav"; }

bool FeedbackSpeaker::CanPlay() const {
  if (!engine::Settings::global().getBool("app.sound") || !engine::AudioOutput::global().sink())
    return false;
  // A build without espeak-ng and sox has no clips at all; the syllables say so.
  std::error_code error;
  return std::filesystem::is_directory(PhonemeTable::clipDirectory(), error);
}

const PraiseWords* FeedbackSpeaker::words() {
  if (!tableRead) {
    // Set before loading, so a table that fails is logged once and not tried again.
    tableRead = true;
    try {
      table = PraiseWords::load(PraiseWords::defaultPath());
    } catch (const PraiseWordsError& e) {
      engine::Log::error(std::string("No praise for a finished form: ") + e.what());
    }
  }
  return table ? &*table : nullptr;
}
