/*
 * Steps one letter through its vowel marks, with isBusy as the gate: SetHuruf and each accepted
 * tap raise it, and the end of the squeeze lowers it. A tap moves currentIndex and sets which
 * buttons can be pressed; showCurrentMark then changes the reading, speaks it, records the visit
 * and clears the canvas. hurufIndex has to be set before SetHuruf, which speaks and records the
 * first mark straight away.
 */
#include "app/writing/LatihanMenulis.h"

#include "app/audio/SyllableSpeaker.h"
#include "app/progress/LetterProgress.h"
#include "app/shell/BusyLook.h"
#include "app/writing/LatihanMenulisPageManager.h"
#include "app/writing/RawImageDrawer.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tween/Tweens.h"

void LatihanMenulis::awake() {
  // The canvas and the page switcher may sit on a page that is not shown yet.
  pageManager = engine::findObjectOfType<LatihanMenulisPageManager>(true);
  drawer = engine::findObjectOfType<RawImageDrawer>(true);
  speaker = engine::findObjectOfType<SyllableSpeaker>(true);
  progress = engine::findObjectOfType<LetterProgress>(true);
  if (nextBtn) nextBtn->onClick.addListener(*this, [this] { NextClick(); });
  if (prevBtn) prevBtn->onClick.addListener(*this, [this] { PrevClick(); });
  adCadence.attach(*this);
}

void LatihanMenulis::update() {
  adCadence.update();
  showBusy(isBusy);
}

// Called every frame, so the buttons are touched only when the busy state differs from the one
// they last showed.
void LatihanMenulis::showBusy(bool busy) {
  if (busy == busyShown) return;
  busyShown = busy;
  for (const auto& button : {nextBtn, prevBtn})
    if (button) BusyLook::show(*button, busy);
}

void LatihanMenulis::onDestroy() { adCadence.detach(); }

void LatihanMenulis::SetHuruf(std::shared_ptr<engine::Sprite> hurufSprite,
                              std::map<TandaBaca, std::string> _latinDict) {
  currentIndex = 0;
  // Raised before squeeze is called, because squeeze lowers it again: at the tween's end, or at
  // once without a view.
  isBusy = true;
  latinDict = std::move(_latinDict);
  if (viewHuruf)
    viewHuruf->SetHuruf(std::move(hurufSprite), latinDict[TandaBaca::FATAH], TandaBaca::FATAH,
                        false);
  squeeze();
  say(TandaBaca::FATAH);
  recordVisit(TandaBaca::FATAH);
  if (nextBtn) nextBtn->interactable = true;
  if (prevBtn) prevBtn->interactable = false;
  if (pageManager) pageManager->ShowPaintingCanvas();
  TriggerAd();
}

void LatihanMenulis::NextClick() {
  if (isBusy || latinDict.empty()) return;
  isBusy = true;
  ++currentIndex;
  // Moving from 4 to 5 reaches the last of the six marks and turns the button off. The index is
  // not clamped, so this is what keeps the lookup in showCurrentMark inside the array.
  if (currentIndex >= static_cast<int>(tandaBaca.size()) - 1 && nextBtn)
    nextBtn->interactable = false;
  if (prevBtn) prevBtn->interactable = true;
  showCurrentMark();
}

void LatihanMenulis::PrevClick() {
  if (isBusy || latinDict.empty()) return;
  isBusy = true;
  --currentIndex;
  // The same bound at the lower end: from 1 back to 0 turns the button off, before an index of -1
  // could be reached.
  if (currentIndex <= 0 && prevBtn) prevBtn->interactable = false;
  if (nextBtn) nextBtn->interactable = true;
  showCurrentMark();
}

void LatihanMenulis::showCurrentMark() {
  const TandaBaca mark = tandaBaca[static_cast<size_t>(currentIndex)];
  if (viewHuruf) {
    // The step changes the mark and not the letter, so the view is handed back the picture it
    // already has.
    std::shared_ptr<engine::Sprite> shown =
        viewHuruf->hurufImage ? viewHuruf->hurufImage->sprite : nullptr;
    viewHuruf->SetHuruf(std::move(shown), latinDict[mark], mark, false);
  }
  squeeze();
  say(mark);
  recordVisit(mark);
  if (drawer) drawer->ResetCanvas();
  TriggerAd();
}

void LatihanMenulis::squeeze() {
  if (!viewHuruf) {
    // Without a view there is no tween to wait for, and a flag left up would block both buttons
    // for good.
    isBusy = false;
    return;
  }
  engine::RectTransform& view = viewHuruf->rect();
  tween::kill(view);  // a squeeze still running would spring back from where it was cut
  view.localScale = {1, 1, 1};
  // The negative amounts make the letter dip below full size and come back; its completion is what
  // lets the next tap through.
  tween::punchScale(view, {-0.25f, -0.25f, -0.25f}, kSqueezeSeconds, 1, 1)
      .onComplete(*this, [this] { isBusy = false; });
}

void LatihanMenulis::say(TandaBaca mark) {
  if (!speaker) return;
  if (hurufIndex < 0) speaker->forget();
  else speaker->speak({hurufIndex, mark, false});
}

void LatihanMenulis::recordVisit(TandaBaca mark) {
  if (progress && hurufIndex >= 0) progress->recordCopied(hurufIndex, static_cast<int>(mark));
}

void LatihanMenulis::TriggerAd() { adCadence.TriggerAd(); }

void LatihanMenulis::OnAdClosed() { adCadence.OnAdClosed(); }

void LatihanMenulis::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("viewHuruf", viewHuruf);
  visitor.field("nextBtn", nextBtn);
  visitor.field("prevBtn", prevBtn);
  visitor.field("clickCountToTriggerAd", adCadence.clickCountToTriggerAd);
}
