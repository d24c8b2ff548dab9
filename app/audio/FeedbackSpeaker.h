#pragma once

#include <optional>
#include <string>

#include "app/audio/PraiseWords.h"
#include "engine/core/Component.h"

// The tracing practice's other sounds: a spoken word of praise for a finished
// form, a different one each time, and a soft sound for a miss. Silent where
// the syllables are: with the setting app.sound off, without an audio device,
// or in a build without clips.
class FeedbackSpeaker : public engine::ComponentOf<FeedbackSpeaker> {
 public:
  // Says a word of praise, never the one said just before, and gives back
  // what it says, to be shown (even when silent); empty when the table of
  // words cannot be used.
  std::string Praise();
  void Miss();

  // The soft sound the build makes for a miss.
  static std::string missClipPath();

 private:
  bool CanPlay() const;
  // The shipped words, read on first need; nullptr when they cannot be used.
  const PraiseWords* words();

  std::optional<PraiseWords> table;
  bool tableRead = false;
  int last = -1;
};
