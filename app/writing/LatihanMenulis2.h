#pragma once

#include <vector>

#include "app/writing/LetterTracingCollection.h"
#include "engine/core/Component.h"

class HurufCollections;
class LatihanMenulisPageManager;
class LetterTracing;
class SyllableSpeaker;

namespace engine {
class Text;
}  // namespace engine

// The tracing practice: a letter picked in the grid is traced in six forms,
// one per vowel mark (FATAH to DOMMAHTAIN), each a fresh instance of the
// letter's exercise template under drawContainer; after the sixth the picker
// comes back.
class LatihanMenulis2 : public engine::ComponentOf<LatihanMenulis2> {
 public:
  engine::Ref<engine::Node> drawContainer;
  engine::Ref<engine::Text> latinText;
  // One entry per letter of the scene's table, in its order.
  std::vector<LetterTracingCollection> letterTracingCollections;

  void awake() override;

  void SetCurrentIndex(int idx);
  void OnComplete();
  void Reset();

  // Letter IDX has a template for each of its six forms.
  bool CanTrace(int idx) const;
  // Says the syllable of the form being traced (its stars are popping).
  void SayCurrentForm();

  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  void NextHuruf();
  // Replaces the live exercise with the current form's; false, with an error
  // line, when there is no template for it.
  bool ShowCurrentForm();
  // The advert cadence's step, counted once per finished form.
  void TriggerAd();

  engine::Ref<LetterTracing> currentLetterTracing;
  engine::Ref<HurufCollections> hurufCollections;
  int currentIndex = 0;
  int currentSubIndex = 0;
  engine::Ref<LatihanMenulisPageManager> pageManager;
  engine::Ref<SyllableSpeaker> speaker;  // none: the practice is silent
};
