/*
 * Takes a letter through its forms one by one. SetCurrentIndex chooses the letter and the first
 * form, and ShowCurrentForm replaces the live exercise. The end of a form arrives in two calls:
 * FormFinished saves, speaks and praises, then OnComplete steps the adverts and moves on through
 * NextHuruf. Meanwhile update has the following form prepared in upcoming, which ShowCurrentForm
 * tries before it copies the template itself. currentSubIndex counts the steps taken, and
 * CurrentForm turns that count into a mark.
 */
#include "app/writing/LatihanMenulis2.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "app/audio/FeedbackSpeaker.h"
#include "app/audio/SyllableSpeaker.h"
#include "app/progress/LetterProgress.h"
#include "app/reading/Huruf.h"
#include "app/reading/HurufCollections.h"
#include "app/writing/LatihanMenulisPageManager.h"
#include "app/writing/LetterTracing.h"
#include "app/writing/SparePixels.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/ui/Text.h"
#include "tween/Tweens.h"

void LatihanMenulis2::awake() {
  pageManager = engine::findObjectOfType<LatihanMenulisPageManager>();
  hurufCollections = engine::findObjectOfType<HurufCollections>();
  speaker = engine::findObjectOfType<SyllableSpeaker>(true);
  feedback = engine::findObjectOfType<FeedbackSpeaker>(true);
  HidePraise();
  progress = engine::findObjectOfType<LetterProgress>(true);
  adCadence.attach(*this);
}

// The bound matters once the letter is done: at step 6 CurrentForm wraps round to the first form,
// which would be spoken again.
void LatihanMenulis2::SayCurrentForm() {
  if (speaker && currentSubIndex < LetterTracingCollection::kFormCount)
    speaker->speak({currentIndex, CurrentForm(), false});
}

// A praise still waiting out its delay is stopped first, so that only the latest finished form
// gets one.
void LatihanMenulis2::Praise() {
  if (praising) stopRoutine(praising);
  praising = startRoutine(PraiseLater());
}

engine::Routine LatihanMenulis2::PraiseLater() {
  co_await engine::waitSeconds(kPraiseDelay);
  // Nothing is waited for from here on, so the handle is dropped and neither Praise nor HidePraise
  // tries to stop a routine that is about to end.
  praising = {};
  // Asked before praiseText is checked, so the speaker gets its call even when there is nowhere to
  // show the word.
  const std::string word = feedback ? feedback->Praise() : "";
  if (!praiseText || word.empty()) co_return;
  praiseText->text = word;
  engine::Node& shown = praiseText->node();
  shown.setActive(true);
  // The last praise left the text at full size; without this the tween would have nothing to grow.
  shown.rect().localScale = {0, 0, 0};
  tween::scale(shown.rect(), engine::Vec3::one(), kPraiseSeconds).setEase(tween::Ease::OutBounce);
}

// Also cancels a praise that has not appeared yet, which would otherwise pop up over the next form
// or after the letter is left.
void LatihanMenulis2::HidePraise() {
  if (praising) stopRoutine(praising);
  praising = {};
  if (praiseText) praiseText->node().setActive(false);
}

void LatihanMenulis2::Demonstrate() {
  if (currentLetterTracing) currentLetterTracing->Demonstrate();
}

bool LatihanMenulis2::DemonstrationWanted() {
  return engine::Settings::global().getBool("tracing.demo");
}

// Counts on from the first form and wraps: firstForm 4 at step 3 gives 7 % 6 = form 1. SKIP looks
// that many steps ahead.
Huruf::TandaBaca LatihanMenulis2::CurrentForm(int skip) const {
  return static_cast<Huruf::TandaBaca>((firstForm + currentSubIndex + skip) %
                                       LetterTracingCollection::kFormCount);
}

void LatihanMenulis2::update() {
  adCadence.update();
  PrepareNextForm();
}

// Asks each frame for the form after the live one. At step 5 there is none, as 5 + 1 reaches the
// form count.
void LatihanMenulis2::PrepareNextForm() {
  if (!currentLetterTracing || currentSubIndex + 1 >= LetterTracingCollection::kFormCount ||
      !CanTrace(currentIndex))
    return;
  const int next = static_cast<int>(CurrentForm(1));
  if (const LetterTracing* form = letterTracingCollections[currentIndex].form(next))
    upcoming.prepare(form->node(), currentIndex, next);
}

void LatihanMenulis2::onDestroy() { adCadence.detach(); }

// The range is tested first because it guards the access to the vector.
bool LatihanMenulis2::CanTrace(int idx) const {
  return idx >= 0 && idx < static_cast<int>(letterTracingCollections.size()) &&
         letterTracingCollections[idx].complete();
}

void LatihanMenulis2::SetCurrentIndex(int idx, Huruf::TandaBaca first) {
  currentIndex = idx;
  currentSubIndex = 0;
  // A mark outside the six forms is pulled to the nearest end, so CurrentForm starts from a valid
  // one.
  firstForm = std::clamp(static_cast<int>(first), 0, LetterTracingCollection::kFormCount - 1);
  // If the form cannot be shown, the page is not switched.
  if (!ShowCurrentForm()) return;
  if (pageManager) pageManager->ShowPaintingCanvas();
}

// Has to run before OnComplete: currentSubIndex still stands for the finished form here, and
// NextHuruf moves it on.
void LatihanMenulis2::FormFinished() {
  // A form traced to its end earns all its stars.
  if (progress && currentSubIndex < LetterTracingCollection::kFormCount)
    progress->recordTraced(currentIndex, static_cast<int>(CurrentForm()),
                           ProgressRecord::kMaxStars);
  SayCurrentForm();
  Praise();
}

void LatihanMenulis2::OnComplete() {
  TriggerAd();
  NextHuruf();
}

void LatihanMenulis2::TriggerAd() { adCadence.TriggerAd(); }

void LatihanMenulis2::OnAdClosed() { adCadence.OnAdClosed(); }

void LatihanMenulis2::Reset() {
  if (currentLetterTracing) currentLetterTracing->Reset();
}

// After the last form currentSubIndex stays at the form count, which keeps SayCurrentForm silent
// and PrepareNextForm idle until SetCurrentIndex puts it back to 0.
void LatihanMenulis2::NextHuruf() {
  ++currentSubIndex;
  if (currentSubIndex < LetterTracingCollection::kFormCount) {
    ShowCurrentForm();
    return;
  }
  if (pageManager) pageManager->ShowPilihanHuruf();
  if (currentLetterTracing) engine::destroy(currentLetterTracing->node());
  upcoming.forget();
  if (speaker) speaker->forget();
  HidePraise();
}

bool LatihanMenulis2::ShowCurrentForm() {
  // Checked before anything is destroyed, so a letter without all its templates leaves the live
  // exercise as it was.
  if (!CanTrace(currentIndex)) {
    engine::Log::error("Letter " + std::to_string(currentIndex) +
                       " has no tracing exercise for each of its six forms");
    return false;
  }
  // Gone at once, pictures and all, so that two exercises' pictures are
  // never held together while the next is made; its pictures' storage goes to
  // the next one's.
  const SparePixels::Handover handover;
  if (currentLetterTracing) engine::destroyImmediate(currentLetterTracing->node());
  const int form = static_cast<int>(CurrentForm());
  // A copy prepared ahead saves making one now; null, also when there is no container, falls
  // through to the template.
  engine::Node* copy = drawContainer ? upcoming.take(currentIndex, form, *drawContainer) : nullptr;
  if (!copy) {
    const LetterTracing* made = letterTracingCollections[currentIndex].form(form);
    if (!made) {
      engine::Log::error("Letter " + std::to_string(currentIndex) + " has no template for form " +
                         std::to_string(form));
      return false;
    }
    copy = &engine::instantiate(made->node(), drawContainer.get());
  }
  // What is set on the exercise here has to be in place before its start runs, since that is where
  // demonstrateOnStart is read.
  currentLetterTracing = copy->getComponent<LetterTracing>();
  copy->rect().setLocalPosition({0, 0, 0});
  // A letter's first form shows its strokes before it waits for the finger.
  currentLetterTracing->demonstrateOnStart = currentSubIndex == 0 && DemonstrationWanted();
  HidePraise();
  // The readings come from a different table than the templates, so the index is checked against
  // that table's size too.
  if (latinText && hurufCollections &&
      currentIndex < static_cast<int>(hurufCollections->collection.size()))
    latinText->text = hurufCollections->collection[currentIndex].latinFor(CurrentForm());
  SayCurrentForm();
  return true;
}

void LatihanMenulis2::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("drawContainer", drawContainer);
  visitor.field("latinText", latinText);
  visitor.field("praiseText", praiseText);
  visitor.field("clickCountToTriggerAd", adCadence.clickCountToTriggerAd);
  nlohmann::json collections = nlohmann::json::array();
  for (const LetterTracingCollection& letter : letterTracingCollections) {
    nlohmann::json forms = nlohmann::json::array();
    // A missing form is listed as an empty name, so the names after it keep their places.
    for (const auto& form : letter.letterTracing) forms.push_back(form ? form->node().name() : "");
    collections.push_back(std::move(forms));
  }
  visitor.shown("letterTracingCollections", collections);
  visitor.field("currentIndex", currentIndex);
  visitor.field("currentSubIndex", currentSubIndex);
  visitor.field("firstForm", firstForm);
}
