#pragma once

#include <optional>
#include <set>
#include <string>

#include "app/audio/PhonemeTable.h"
#include "app/audio/Syllable.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

// Says syllables from the clips the build made, one at a time: each cuts the
// one before short. The screen's speaker button says the last one again and
// can be pressed only while there is one. Silent, and quiet in the log, when
// the setting app.sound is off or there is no audio device; a build without
// clips says so once, as an information line.
//
// A screen finds the scene's speaker once (engine::findObjectOfType) and calls
// speak(); it may be absent, in which case the screen stays silent.
class SyllableSpeaker : public engine::ComponentOf<SyllableSpeaker> {
 public:
  engine::Ref<engine::Button> speakerBtn;

  void start() override;

  void speak(const Syllable& syllable);
  // Nothing to say again until the next speak(): the letters it belonged to are gone.
  void forget();
  const std::optional<Syllable>& lastSyllable() const { return last; }

  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  void SpeakerClick();
  void play(const Syllable& syllable);
  // The shipped table, read on first need; nullptr when it cannot be used.
  const PhonemeTable* table();
  void showLook();

  std::optional<Syllable> last;
  std::optional<PhonemeTable> phonemes;
  bool tableRead = false;
  std::set<std::string> reported;
};
