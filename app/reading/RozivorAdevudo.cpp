/*
 * Keeps the state behind the reading lesson's buttons and draws its random letters. start() wires
 * the buttons and asks for the first one-letter set. After that the mark buttons change flags that
 * the next draw reads, while Next and the mode buttons call the presenter, which calls back
 * GetRandomizedHuruf() for each letter it fills. At least one vowel flag must be on at every draw.
 * An advert closes on another thread, so OnAdClosed() leaves a flag for update() to act on.
 */
#include "app/reading/RozivorAdevudo.h"

#include <nlohmann/json.hpp>

#include "app/ads/MyInterstitialAd.h"
#include "app/reading/RozivorAdevudoPageManager.h"
#include "app/shell/BusyLook.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/ui/Text.h"

namespace {

// Sukun's number in a draw, not its value in Huruf::TandaBaca: the presenter turns 3 into T::SUKUN
// by name, and uses 3 to 5 in the enum for the tanwin forms.
constexpr int kSukun = 3;

// A roll of one in six: a die shows six.
bool rollOneInSix() { return engine::Random::range(0, 6) > 4; }

}  // namespace

void RozivorAdevudo::start() {
  pageManager = engine::findObjectOfType<RozivorAdevudoPageManager>();
  myInterstitialAd = engine::findObjectOfType<MyInterstitialAd>();
  if (myInterstitialAd)
    adClosedListener = myInterstitialAd->onAdClosed.addListener(*this, [this] { OnAdClosed(); });

  nextBtn->onClick.addListener(*this, [this] { NextClick(); });
  fatahBtn->onClick.addListener(*this, [this] { FatahClick(); });
  kasrahBtn->onClick.addListener(*this, [this] { KasrahClick(); });
  dommahBtn->onClick.addListener(*this, [this] { DommahClick(); });
  tanwinBtn->onClick.addListener(*this, [this] { TanwinClick(); });
  sukunBtn->onClick.addListener(*this, [this] { SukunClick(); });
  tasydidBtn->onClick.addListener(*this, [this] { TasydidClick(); });
  satuHurufBtn->onClick.addListener(*this, [this] { SatuHurufClick(); });
  duaHurufBtn->onClick.addListener(*this, [this] { DuaHurufClick(); });
  tigaHurufBtn->onClick.addListener(*this, [this] { TigaHurufClick(); });

  // The reading hint panel is hidden, at once, before the first set is asked for.
  if (auto& hint = pageManager->petunjukBaca) hint->node().setActive(false);

  // Settles which vowels are on before SetMode() below leads to the first draw.
  applyAllowedMarks();
  // Sukun and tasydid go with two or three letters, so the lesson starts as SatuHurufClick() would
  // leave it.
  sukunBtn->interactable = false;
  tasydidBtn->interactable = false;
  SetMode(Mode::SATU_HURUF);
}

// Only reads the settings. start() works from the allowedMarks field, so the result has an effect
// on the lesson only if it is stored there first.
RozivorAdevudo::AllowedMarks RozivorAdevudo::allowedMarksFromSettings() {
  const engine::Settings& settings = engine::Settings::global();
  AllowedMarks allowed;
  allowed.fatah = settings.getBool("reading.fatah");
  allowed.kasrah = settings.getBool("reading.kasrah");
  allowed.dommah = settings.getBool("reading.dommah");
  allowed.tanwin = settings.getBool("reading.tanwin");
  allowed.sukun = settings.getBool("reading.sukun");
  allowed.tasydid = settings.getBool("reading.tasydid");
  return allowed;
}

void RozivorAdevudo::applyAllowedMarks() {
  AllowedMarks& allowed = allowedMarks;
  // A draw needs a vowel to choose from, so forbidding all three counts as allowing all three.
  if (!allowed.fatah && !allowed.kasrah && !allowed.dommah)
    allowed.fatah = allowed.kasrah = allowed.dommah = true;
  fatahBtn->interactable = allowed.fatah;
  kasrahBtn->interactable = allowed.kasrah;
  dommahBtn->interactable = allowed.dommah;
  tanwinBtn->interactable = allowed.tanwin;
  if (allowed.fatah) return;
  fatahActive = false;
  showLook(*fatahBtn, false);
  // Fatah is on by default, so when it is not allowed another vowel must take over or no vowel
  // would be on. With only dommah allowed, fatahActive becomes false and dommahActive true; with
  // kasrah and dommah allowed, kasrah is taken.
  bool& first = allowed.kasrah ? kasrahActive : dommahActive;
  first = true;
  showLook(allowed.kasrah ? *kasrahBtn : *dommahBtn, true);
}

void RozivorAdevudo::update() {
  // The flag starts true, so the first update loads an advert; later ones follow a closed advert.
  // exchange reads and clears it in one step, so a close arriving in between is not lost. Without
  // an interstitial the flag is left alone.
  if (myInterstitialAd && needRefreshAd.exchange(false)) myInterstitialAd->LoadInterstitialAd();
  showBusy(pageManager && pageManager->IsBusy());
}

void RozivorAdevudo::showBusy(bool busy) {
  // update() calls this each time, so the buttons are touched only when the state changes.
  if (busy == busyShown) return;
  busyShown = busy;
  for (const auto& button : {nextBtn, satuHurufBtn, duaHurufBtn, tigaHurufBtn})
    if (button) BusyLook::show(*button, busy);
}

// The listener captures this, so the subscription must not outlive the object.
void RozivorAdevudo::onDestroy() { adClosedListener.reset(); }

void RozivorAdevudo::OnAdClosed() {
  needRefreshAd = true;
  nextCount = 0;
}

void RozivorAdevudo::countNewSetForAd() {
  // Kept in a local so that the log and the comparison see the same number even if a closing
  // advert resets the count meanwhile. With the default of 25, the 25th new set asks for the
  // advert and the count starts again from 0, whether or not there is an interstitial to show.
  const int count = ++nextCount;
  engine::Log::info("Next Count :: " + std::to_string(count));
  if (count >= showAdAfterNextCount) {
    if (myInterstitialAd) myInterstitialAd->ShowInterstitialAd();
    nextCount = 0;
  }
}

void RozivorAdevudo::SetMode(Mode _mode) {
  // Stored before the presenter is called, because its fillRow() compares GetMode() with the row
  // on screen to tell a mode switch from a new set. Calling this with the current mode is how
  // NextClick() gets new letters.
  mode = _mode;
  showLook(*satuHurufBtn, mode == Mode::SATU_HURUF);
  showLook(*duaHurufBtn, mode == Mode::DUA_HURUF);
  showLook(*tigaHurufBtn, mode == Mode::TIGA_HURUF);
  switch (mode) {
    case Mode::DUA_HURUF: pageManager->ShowDuaHuruf(); break;
    case Mode::TIGA_HURUF: pageManager->ShowTigaHuruf(); break;
    default: pageManager->ShowSatuHuruf(); break;
  }
}

// Needs a non-empty hurufCollections and at least one vowel on; applyAllowedMarks() and
// toggleVowel() keep the second true.
RozivorAdevudo::SelectedHuruf RozivorAdevudo::GetRandomizedHuruf() {
  SelectedHuruf selected;
  selected.indexHuruf = engine::Random::range(0, static_cast<int>(hurufCollections.size()));
  // Each roll is made only when its mark is on, and the two are independent, so one letter can get
  // both tanwin and tasydid.
  const bool tanwinHit = tanwinActive && rollOneInSix();
  const bool tasydidHit = tasydidActive && rollOneInSix();

  int candidates[4];
  int count = 0;
  if (fatahActive) candidates[count++] = 0;
  if (kasrahActive) candidates[count++] = 1;
  if (dommahActive) candidates[count++] = 2;
  // Drawn before sukun joins the candidates, which is what keeps it a vowel. With fatah, dommah
  // and sukun on, this picks from 0 and 2, and the main draw below from 0, 2 and 3.
  selected.indexTandaBacaAlt = candidates[engine::Random::range(0, count)];
  // The table marks the letters never read with sukun (alif and wau).
  if (sukunActive && !hurufCollections[static_cast<size_t>(selected.indexHuruf)].tanpaSukun)
    candidates[count++] = kSukun;
  selected.indexTandaBaca = candidates[engine::Random::range(0, count)];

  // Sukun takes neither tanwin nor tasydid, so lucky rolls are dropped for it.
  if (selected.indexTandaBaca != kSukun) {
    selected.useTanwin = tanwinHit;
    selected.useTasydid = tasydidHit;
  }
  return selected;
}

void RozivorAdevudo::NextClick() {
  if (pageManager->IsBusy()) return;
  // Presses alternate: with showLatin false this one reveals the Latin and returns, and the next
  // one brings a new set. Only the second kind counts towards the advert.
  const bool latinWasAskedFor = showLatin;
  showLatin = !showLatin;
  if (!latinWasAskedFor) {
    switch (mode) {
      case Mode::SATU_HURUF: pageManager->ShowLatinSatuHuruf(); break;
      case Mode::DUA_HURUF: pageManager->ShowLatinDuaHuruf(); break;
      case Mode::TIGA_HURUF: pageManager->ShowLatinTigaHuruf(); break;
    }
    return;
  }
  SetMode(mode);
  countNewSetForAd();
}

void RozivorAdevudo::FatahClick() {
  toggleVowel(fatahActive, *fatahBtn, kasrahActive || dommahActive);
}

void RozivorAdevudo::KasrahClick() {
  toggleVowel(kasrahActive, *kasrahBtn, fatahActive || dommahActive);
}

void RozivorAdevudo::DommahClick() {
  toggleVowel(dommahActive, *dommahBtn, fatahActive || kasrahActive);
}

void RozivorAdevudo::TanwinClick() { toggleChoice(tanwinActive, *tanwinBtn); }
void RozivorAdevudo::SukunClick() { toggleChoice(sukunActive, *sukunBtn); }
void RozivorAdevudo::TasydidClick() { toggleChoice(tasydidActive, *tasydidBtn); }

void RozivorAdevudo::SatuHurufClick() {
  if (pageManager->IsBusy()) return;
  showLatin = false;
  // The flags are cleared before SetMode(), which can draw the new letter before it returns: a row
  // that is not on screen is filled at once.
  sukunActive = false;
  showLook(*sukunBtn, false);
  tasydidActive = false;
  showLook(*tasydidBtn, false);
  sukunBtn->interactable = false;
  tasydidBtn->interactable = false;
  SetMode(Mode::SATU_HURUF);
}

void RozivorAdevudo::DuaHurufClick() { enterTwoOrThreeLetters(Mode::DUA_HURUF); }
void RozivorAdevudo::TigaHurufClick() { enterTwoOrThreeLetters(Mode::TIGA_HURUF); }

void RozivorAdevudo::enterTwoOrThreeLetters(Mode _mode) {
  if (pageManager->IsBusy()) return;
  showLatin = false;
  SetMode(_mode);
  // Sukun and tasydid keep their values: off after one letter, as they were otherwise.
  sukunBtn->interactable = allowedMarks.sukun;
  tasydidBtn->interactable = allowedMarks.tasydid;
}

// Refuses to turn off the last vowel: with only fatah on, pressing fatah changes no flag. A vowel
// that is off can still be turned on, because some other one is then on. Any press, even a refused
// one, makes the next press of Next a reveal.
void RozivorAdevudo::toggleVowel(bool& flag, engine::Button& button, bool otherVowelOn) {
  showLatin = false;
  if (!otherVowelOn) return;
  flag = !flag;
  showLook(button, flag);
}

void RozivorAdevudo::toggleChoice(bool& flag, engine::Button& button) {
  showLatin = false;
  flag = !flag;
  showLook(button, flag);
}

void RozivorAdevudo::showLook(engine::Button& button, bool on) {
  // On is white text on the theme colour, off is the reverse.
  if (on) ChangeButtonColor(button, themeColor, engine::Color::white());
  else ChangeButtonColor(button, engine::Color::white(), themeColor);
}

void RozivorAdevudo::ChangeButtonColor(engine::Button& button, engine::Color buttonColor,
                                       engine::Color textColor) {
  // A button without an image or a text label keeps what it lacks uncoloured instead of failing.
  if (auto* image = button.image()) image->color = buttonColor;
  if (auto* label = button.getComponentInChildren<engine::Text>()) label->color = textColor;
}

void RozivorAdevudo::visitFields(engine::FieldVisitor& visitor) {
  visitor.shown("hurufCollections", HurufCollection::describe(hurufCollections));
  visitor.field("nextBtn", nextBtn);
  visitor.field("fatahBtn", fatahBtn);
  visitor.field("kasrahBtn", kasrahBtn);
  visitor.field("dommahBtn", dommahBtn);
  visitor.field("tanwinBtn", tanwinBtn);
  visitor.field("sukunBtn", sukunBtn);
  visitor.field("tasydidBtn", tasydidBtn);
  visitor.field("satuHurufBtn", satuHurufBtn);
  visitor.field("duaHurufBtn", duaHurufBtn);
  visitor.field("tigaHurufBtn", tigaHurufBtn);
  visitor.field("themeColor", themeColor);
  visitor.field("showAdAfterNextCount", showAdAfterNextCount);
  // The parent's choices are exposed flag by flag, under names of their own, while the lesson's
  // current on and off flags are not exposed here.
  visitor.field("fatahAllowed", allowedMarks.fatah);
  visitor.field("kasrahAllowed", allowedMarks.kasrah);
  visitor.field("dommahAllowed", allowedMarks.dommah);
  visitor.field("tanwinAllowed", allowedMarks.tanwin);
  visitor.field("sukunAllowed", allowedMarks.sukun);
  visitor.field("tasydidAllowed", allowedMarks.tasydid);
}
