/*
 * Fills and animates the lesson's letter rows and has their syllables spoken. Showing a row is a
 * chain of callbacks: showRow() hides it, fillRow() draws new letters into it and growRow() brings
 * it in, after the old row has shrunk if the mode changed. currentMode is the row on screen and
 * lags behind the lesson's GetMode() until fillRow() levels them. set() stores syllables in view
 * order and showLatinRow() goes through them backwards, because the last view is read first.
 * isBusy covers these chains, and the lesson ignores Next and the mode buttons meanwhile.
 */
#include "app/reading/RozivorAdevudoPageManager.h"

#include <utility>

#include "app/audio/SyllableSpeaker.h"
#include "app/reading/Utf8Text.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "tween/Tweens.h"

namespace {

using engine::RectTransform;

enum class Motion { Grow, Shrink };

// Grows (to scale 1, bouncing) or shrinks (to scale 0, the default ease) the
// rects one after the other, each from the completion of the one before, then
// calls DONE; the chain is OWNER's and ends with it. STARTING hears the index
// of each rect as its tween starts.
void oneAfterAnother(const engine::Object& owner, std::vector<engine::Ref<RectTransform>> rects,
                     size_t next, Motion motion, std::function<void()> done,
                     std::function<void(size_t)> starting = {}) {
  // Also the way out for an empty list, where done runs at once, before the caller gets control
  // back.
  if (next == rects.size()) {
    if (done) done();
    return;
  }
  // Refers to the transform itself, not to the vector's slot, so it stays usable after rects is
  // moved into the lambda below.
  RectTransform& rect = *rects[next];
  if (starting) starting(next);
  // The list and both callbacks move from step to step inside the lambda, which is mutable so that
  // it can move them on again.
  auto then = [&owner, rects = std::move(rects), next, motion, done = std::move(done),
               starting = std::move(starting)]() mutable {
    oneAfterAnother(owner, std::move(rects), next + 1, motion, std::move(done),
                    std::move(starting));
  };
  if (motion == Motion::Grow)
    tween::scale(rect, {1, 1, 1}, RozivorAdevudoPageManager::kGrowSeconds)
        .setEase(tween::Ease::OutBounce)
        .onComplete(owner, std::move(then));
  else
    tween::scale(rect, {0, 0, 0}, RozivorAdevudoPageManager::kShrinkSeconds)
        .onComplete(owner, std::move(then));
}

std::vector<engine::Ref<RectTransform>> viewRects(const std::vector<Huruf*>& views) {
  std::vector<engine::Ref<RectTransform>> rects;
  for (Huruf* view : views) rects.emplace_back(&view->rect());
  return rects;
}

std::vector<engine::Ref<RectTransform>> labelRects(const std::vector<Huruf*>& views) {
  std::vector<engine::Ref<RectTransform>> rects;
  for (Huruf* view : views) rects.emplace_back(&view->latinText->rect());
  return rects;
}

template <class T>
std::vector<T> reversed(std::vector<T> items) {
  return {std::make_move_iterator(items.rbegin()), std::make_move_iterator(items.rend())};
}

}  // namespace

void RozivorAdevudoPageManager::setViews(engine::Ref<Huruf> satu,
                                         std::vector<engine::Ref<Huruf>> dua,
                                         std::vector<engine::Ref<Huruf>> tiga) {
  satuHuruf = std::move(satu);
  duaHuruf = std::move(dua);
  tigaHuruf = std::move(tiga);
}

void RozivorAdevudoPageManager::awake() {
  rozivorAdevudo = engine::findObjectOfType<RozivorAdevudo>();
  speaker = engine::findObjectOfType<SyllableSpeaker>();
  satuHurufContainer->setActive(true);
  duaHurufContainer->setActive(false);
  tigaHurufContainer->setActive(false);
  // Letters start at scale 0 so that the first growth has something to grow from. The views must
  // already be set, as viewsOf() reads them.
  for (Mode row : {Mode::SATU_HURUF, Mode::DUA_HURUF, Mode::TIGA_HURUF})
    for (Huruf* view : viewsOf(row)) view->rect().localScale = {0, 0, 0};
}

void RozivorAdevudoPageManager::ShowSatuHuruf() { showRow(Mode::SATU_HURUF); }
void RozivorAdevudoPageManager::ShowDuaHuruf() { showRow(Mode::DUA_HURUF); }
void RozivorAdevudoPageManager::ShowTigaHuruf() { showRow(Mode::TIGA_HURUF); }
// The Hide methods neither mark the presenter busy nor draw letters. callBack runs when the last
// letter has shrunk, or at once if the row is already hidden.
void RozivorAdevudoPageManager::HideSatuHuruf(Callback callBack) {
  hideRow(Mode::SATU_HURUF, callBack);
}
void RozivorAdevudoPageManager::HideDuaHuruf(Callback callBack) {
  hideRow(Mode::DUA_HURUF, callBack);
}
void RozivorAdevudoPageManager::HideTigaHuruf(Callback callBack) {
  hideRow(Mode::TIGA_HURUF, callBack);
}
void RozivorAdevudoPageManager::ShowLatinSatuHuruf() { showLatinRow(Mode::SATU_HURUF); }
void RozivorAdevudoPageManager::ShowLatinDuaHuruf() { showLatinRow(Mode::DUA_HURUF); }
void RozivorAdevudoPageManager::ShowLatinTigaHuruf() { showLatinRow(Mode::TIGA_HURUF); }

void RozivorAdevudoPageManager::showRow(Mode row) {
  // The last syllable belongs to the letters that go now.
  if (speaker) speaker->forget();
  // Stays set through shrinking, filling and growing, until the ready callback made in fillRow()
  // clears it.
  isBusy = true;
  // Stopped tweens never complete, so no chain of an earlier set runs on.
  tween::killAll();
  slideHint(row);
  // For a new set in the same mode the row shrinks first and is then refilled. On a mode switch
  // the wanted row is not active, so fillRow() runs at once while the old row is still showing.
  hideRow(row, [this, row] { fillRow(row); });
}

void RozivorAdevudoPageManager::slideHint(Mode row) {
  if (!petunjukBaca) return;
  using Posisi = Lumovara::SlideAnimation::Posisi;
  engine::Node& panel = petunjukBaca->node();
  // Only a change between one letter and more moves it.
  if (row == Mode::SATU_HURUF) {
    if (panel.activeSelf()) petunjukBaca->slideOut(Posisi::ATAS);
  } else if (!panel.activeSelf()) {
    panel.setActive(true);
    petunjukBaca->slideIn(Posisi::ATAS, false);
  }
}

void RozivorAdevudoPageManager::fillRow(Mode row) {
  generate(row);
  containerOf(row).setActive(true);
  auto ready = [this] { isBusy = false; };
  // Going from one letter to two, currentMode is still SATU_HURUF here while GetMode() is
  // DUA_HURUF. The two new letters are then filled but at scale 0, the single letter shrinks away,
  // and only then do the two grow.
  if (currentMode == rozivorAdevudo->GetMode()) {
    growRow(row, ready);
    return;
  }
  // A mode switch: the old row is still on screen and goes first.
  const Mode onScreen = currentMode;
  currentMode = rozivorAdevudo->GetMode();
  hideRow(onScreen, [this, row, ready] { growRow(row, ready); });
}

void RozivorAdevudoPageManager::hideRow(Mode row, const Callback& callBack) {
  engine::Node& container = containerOf(row);
  const std::vector<Huruf*> views = viewsOf(row);
  if (container.activeSelf()) {
    // Captured by value, since the lambda runs after this method has returned.
    engine::Ref<engine::Node> hidden(container);
    oneAfterAnother(*this, viewRects(views), 0, Motion::Shrink, [hidden, callBack] {
      hidden->setActive(false);
      if (callBack) callBack();
    });
  } else if (callBack) {
    callBack();
  }
  // Labels vanish at once, without a tween, even for a row that is already hidden. showLatinRow()
  // counts on finding them at scale 0.
  for (Huruf* view : views) view->latinText->rect().localScale = {0, 0, 0};
}

void RozivorAdevudoPageManager::growRow(Mode row, Callback done) {
  // Reversed so that the letter read first, the last view, appears first.
  oneAfterAnother(*this, reversed(viewRects(viewsOf(row))), 0, Motion::Grow, std::move(done));
}

void RozivorAdevudoPageManager::showLatinRow(Mode row) {
  isBusy = true;
  // Each label's syllable is said as it starts to grow, in the labels' reading order.
  auto say = [this, reading = reversed(shownSyllables)](size_t step) {
    if (speaker && step < reading.size()) speaker->speak(reading[step]);
  };
  oneAfterAnother(
      *this, reversed(labelRects(viewsOf(row))), 0, Motion::Grow, [this] { isBusy = false; }, say);
}

std::vector<Huruf*> RozivorAdevudoPageManager::viewsOf(Mode row) const {
  switch (row) {
    // setViews() must have given at least two and three views for these rows; at() throws if one
    // is missing.
    case Mode::DUA_HURUF: return {&*duaHuruf.at(0), &*duaHuruf.at(1)};
    case Mode::TIGA_HURUF: return {&*tigaHuruf.at(0), &*tigaHuruf.at(1), &*tigaHuruf.at(2)};
    default: return {&*satuHuruf};
  }
}

engine::Node& RozivorAdevudoPageManager::containerOf(Mode row) const {
  switch (row) {
    case Mode::DUA_HURUF: return *duaHurufContainer;
    case Mode::TIGA_HURUF: return *tigaHurufContainer;
    default: return *satuHurufContainer;
  }
}

void RozivorAdevudoPageManager::generate(Mode row) {
  // Emptied before each draw, or showLatinRow() would speak syllables of earlier letters.
  shownSyllables.clear();
  switch (row) {
    case Mode::DUA_HURUF: GenerateDuaHuruf(); break;
    case Mode::TIGA_HURUF: GenerateTigaHuruf(); break;
    default: GenerateSatuHuruf(); break;
  }
}

void RozivorAdevudoPageManager::GenerateSatuHuruf() {
  set(*satuHuruf,
      toArguments(rozivorAdevudo->GetRandomizedHuruf(), false, TasydidRule::PassedThrough));
}

void RozivorAdevudoPageManager::GenerateDuaHuruf() {
  for (size_t i = 0; i < duaHuruf.size(); ++i) {
    // The last view begins the reading, and an Arabic word does not begin with a vowelless or
    // doubled letter. So this letter gets fatah in place of sukun, and no tasydid.
    const bool readFirst = i + 1 == duaHuruf.size();
    set(*duaHuruf[i], toArguments(rozivorAdevudo->GetRandomizedHuruf(), !readFirst,
                                  readFirst ? TasydidRule::Refused : TasydidRule::Allowed));
  }
}

void RozivorAdevudoPageManager::GenerateTigaHuruf() {
  for (size_t i = 0; i < tigaHuruf.size(); ++i) {
    // Views must be filled in index order, because the check below reads the mark just set on the
    // one before. If view 0 has sukun and view 1 draws sukun with kasrah as its second draw, view
    // 1 gets kasrah; tanwin and tasydid are already off from the sukun draw.
    RozivorAdevudo::SelectedHuruf selected = rozivorAdevudo->GetRandomizedHuruf();
    // No two neighbours carry sukun: the letter after one takes its vowel draw.
    if (i >= 1 && tigaHuruf[i - 1]->GetTandaBaca() == Huruf::TandaBaca::SUKUN)
      selected.indexTandaBaca = selected.indexTandaBacaAlt;
    const bool readFirst = i + 1 == tigaHuruf.size();
    set(*tigaHuruf[i],
        toArguments(selected, !readFirst, readFirst ? TasydidRule::Refused : TasydidRule::Allowed));
  }
}

RozivorAdevudoPageManager::HurufArguments RozivorAdevudoPageManager::toArguments(
    const RozivorAdevudo::SelectedHuruf& selected, bool sukunAllowed, TasydidRule tasydid) const {
  using T = Huruf::TandaBaca;
  const HurufCollection& record = rozivorAdevudo->hurufCollections.at(selected.indexHuruf);
  HurufArguments arguments;
  arguments.sprite = record.hurufSprite;
  // Adding 3 relies on Huruf::TandaBaca having the vowels at 0 to 2 and their tanwin forms at 3 to
  // 5, in the same order: kasrah, 1, with tanwin becomes 4.
  const int mark = selected.indexTandaBaca;
  if (mark == 3) arguments.tandaBaca = sukunAllowed ? T::SUKUN : T::FATAH;
  else arguments.tandaBaca = static_cast<T>(mark + (selected.useTanwin ? 3 : 0));
  // Looked up from the final mark, so a sukun replaced by fatah also reads as fatah.
  arguments.latin = record.latinFor(arguments.tandaBaca);
  switch (tasydid) {
    case TasydidRule::PassedThrough: arguments.useTasydid = selected.useTasydid; break;
    case TasydidRule::Refused: arguments.useTasydid = false; break;
    case TasydidRule::Allowed:
      arguments.useTasydid = selected.useTasydid;
      // Only this rule changes the text as well: "ba" becomes "bba". PassedThrough hands on the
      // flag and leaves the reading as it is.
      if (selected.useTasydid) arguments.latin = Utf8Text::firstCharacterDoubled(arguments.latin);
      break;
  }
  // Built from the mark and tasydid actually shown, not from the raw draw, so that speech matches
  // the screen.
  arguments.syllable = {selected.indexHuruf, arguments.tandaBaca, arguments.useTasydid};
  return arguments;
}

void RozivorAdevudoPageManager::set(Huruf& view, HurufArguments arguments) {
  view.SetHuruf(std::move(arguments.sprite), arguments.latin, arguments.tandaBaca,
                arguments.useTasydid);
  // One syllable per view, in view order; showLatinRow() pairs them with the labels by position
  // alone.
  shownSyllables.push_back(arguments.syllable);
}

void RozivorAdevudoPageManager::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("petunjukBaca", petunjukBaca);
  visitor.field("satuHurufContainer", satuHurufContainer);
  visitor.field("satuHuruf", satuHuruf);
  visitor.field("duaHurufContainer", duaHurufContainer);
  visitor.field("duaHuruf", duaHuruf);
  visitor.field("tigaHurufContainer", tigaHurufContainer);
  visitor.field("tigaHuruf", tigaHuruf);
}
