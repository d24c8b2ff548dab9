#pragma once

#include <vector>

#include "app/ads/InterstitialCadence.h"
#include "app/reading/Huruf.h"
#include "app/writing/LetterTracingCollection.h"
#include "engine/core/Component.h"

class FeedbackSpeaker;
class HurufCollections;
class LetterProgress;
class LatihanMenulisPageManager;
class LetterTracing;
class SyllableSpeaker;

namespace engine {
class Text;
}  // namespace engine

// The tracing practice: a letter picked in the grid is traced in six forms,
// one per vowel mark, each a fresh instance of the letter's exercise template
// under drawContainer; after the sixth the picker comes back. The forms start
// at the one the child picked and run on through the rest in the marks' order
// (FATAH to DOMMAHTAIN, then round from the start). Every finished form is saved
// in the scene's LetterProgress as it finishes, and is a step of the advert cadence
// (adCadence.clickCountToTriggerAd is set by the scene).
class LatihanMenulis2 : public engine::ComponentOf<LatihanMenulis2> {
 public:
  engine::Ref<engine::Node> drawContainer;
  engine::Ref<engine::Text> latinText;
  // Shows the word of praise a finished form gets. Optional.
  engine::Ref<engine::Text> praiseText;
  // One entry per letter of the scene's table, in its order.
  std::vector<LetterTracingCollection> letterTracingCollections;
  InterstitialCadence adCadence;

  void awake() override;
  void update() override;
  void onDestroy() override;

  // Letter IDX from form FIRST (FATAH to DOMMAHTAIN) on.
  void SetCurrentIndex(int idx, Huruf::TandaBaca first = Huruf::TandaBaca::FATAH);
  // The live form was traced to its end: saved at once (the child may leave
  // while its stars pop), said and praised.
  void FormFinished();
  // The finished form's stars are up: the next form, or back to the picker.
  void OnComplete();
  void Reset();
  // The advert cadence's step, counted once per finished form.
  void TriggerAd();
  // Runs on the ad network's thread: it only sets the load flag.
  void OnAdClosed();

  // Letter IDX has a template for each of its six forms.
  bool CanTrace(int idx) const;
  // Says the syllable of the form being traced.
  void SayCurrentForm();
  // Shows how the live form's strokes go (the Contoh button).
  void Demonstrate();
  // Whether a letter's first form shows its strokes before the finger's turn:
  // the setting tracing.demo.
  static bool DemonstrationWanted();

  // The praise comes once the syllable has been said, and pops up this fast.
  static constexpr double kPraiseDelay = 0.8;
  static constexpr float kPraiseSeconds = 0.4f;
  // The exercise being traced, if any.
  LetterTracing* CurrentExercise() const { return currentLetterTracing.get(); }

  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  void NextHuruf();
  // Replaces the live exercise with the current form's; false, with an error
  // line, when there is no template for it.
  bool ShowCurrentForm();
  // After the form's syllable, a word of praise, said and shown.
  void Praise();
  engine::Routine PraiseLater();
  void HidePraise();
  // The mark of the form being traced.
  Huruf::TandaBaca CurrentForm() const;

  engine::Ref<LetterTracing> currentLetterTracing;
  engine::Ref<HurufCollections> hurufCollections;
  int currentIndex = 0;
  // How many forms of the letter came before this one (6 or more: all done).
  int currentSubIndex = 0;
  int firstForm = 0;
  engine::Ref<LatihanMenulisPageManager> pageManager;
  engine::Ref<SyllableSpeaker> speaker;  // none: the practice is silent
  engine::Ref<FeedbackSpeaker> feedback;
  engine::RoutineHandle praising;
  engine::Ref<LetterProgress> progress;  // none: nothing is saved
};
