#pragma once

#include <cstdint>
#include <vector>

#include "adsdk/Subscription.h"
#include "app/ads/AtomicField.h"
#include "app/reading/HurufCollection.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"

class MyInterstitialAd;
class RozivorAdevudoPageManager;

// The reading lesson: the child picks how many letters to read and which marks
// may appear, then Next alternately reveals the Latin of the letters on screen
// and brings a new random set. The presenter lays the letters out and animates
// them; while it is busy, Next and the mode buttons are ignored, and look
// dimmed. A choice a parent did not allow (allowedMarks) cannot be turned on.
// Every showAdAfterNextCount-th new set asks the scene's interstitial to show.
class RozivorAdevudo : public engine::ComponentOf<RozivorAdevudo> {
 public:
  using HurufCollection = ::HurufCollection;

  enum class Mode : int32_t { SATU_HURUF = 0, DUA_HURUF = 1, TIGA_HURUF = 2 };

  // One drawn letter. indexTandaBaca: 0 fatah, 1 kasrah, 2 dommah, 3 sukun;
  // indexTandaBacaAlt is a second draw among the vowels that are on, never sukun.
  struct SelectedHuruf {
    int indexHuruf = 0;
    int indexTandaBaca = 0;
    int indexTandaBacaAlt = 0;
    bool useTanwin = false;
    bool useTasydid = false;
  };

  // The marks a parent lets the lesson use (the parents' corner). When fatah is
  // not among them the lesson starts with the first vowel that is; with no
  // vowel at all, all three are allowed.
  struct AllowedMarks {
    bool fatah = true, kasrah = true, dommah = true, tanwin = true, sukun = true, tasydid = true;
  };
  // The settings reading.fatah to reading.tasydid.
  static AllowedMarks allowedMarksFromSettings();

  std::vector<HurufCollection> hurufCollections;
  engine::Ref<engine::Button> nextBtn;
  engine::Ref<engine::Button> fatahBtn;
  engine::Ref<engine::Button> kasrahBtn;
  engine::Ref<engine::Button> dommahBtn;
  engine::Ref<engine::Button> tanwinBtn;
  engine::Ref<engine::Button> sukunBtn;
  engine::Ref<engine::Button> tasydidBtn;
  engine::Ref<engine::Button> satuHurufBtn;
  engine::Ref<engine::Button> duaHurufBtn;
  engine::Ref<engine::Button> tigaHurufBtn;
  engine::Color themeColor = engine::Color::white();
  int showAdAfterNextCount = 25;
  AllowedMarks allowedMarks;

  void start() override;
  void update() override;
  void onDestroy() override;
  // Runs on the ad network's thread: it only sets the flag and the count.
  void OnAdClosed();

  void SetMode(Mode _mode);
  Mode GetMode() const { return mode; }
  SelectedHuruf GetRandomizedHuruf();

  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  void NextClick();
  void FatahClick();
  void KasrahClick();
  void DommahClick();
  void TanwinClick();
  void SukunClick();
  void TasydidClick();
  void SatuHurufClick();
  void DuaHurufClick();
  void TigaHurufClick();
  void ChangeButtonColor(engine::Button& button, engine::Color buttonColor,
                         engine::Color textColor);

  // The three vowel handlers: the last vowel that is on stays on.
  void toggleVowel(bool& flag, engine::Button& button, bool otherVowelOn);
  void toggleChoice(bool& flag, engine::Button& button);
  void showLook(engine::Button& button, bool on);
  void enterTwoOrThreeLetters(Mode _mode);
  void applyAllowedMarks();
  // Dims Next and the mode buttons while the presenter is busy.
  void showBusy(bool busy);

  Mode mode = Mode::SATU_HURUF;
  engine::Ref<RozivorAdevudoPageManager> pageManager;
  bool fatahActive = true;
  bool kasrahActive = false;
  bool dommahActive = false;
  bool tanwinActive = false;
  bool sukunActive = false;
  bool tasydidActive = false;
  bool showLatin = false;
  bool busyShown = false;

  // The advert cadence; a closing advert writes these from the network's thread.
  void countNewSetForAd();
  engine::Ref<MyInterstitialAd> myInterstitialAd;
  AtomicField<int> nextCount{0};
  AtomicField<bool> needRefreshAd{true};
  adsdk::Subscription adClosedListener;
};
