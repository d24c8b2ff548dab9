#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "app/ads/InterstitialCadence.h"
#include "app/reading/Huruf.h"
#include "engine/core/Component.h"

class LatihanMenulisPageManager;
class LetterProgress;
class RawImageDrawer;
class SyllableSpeaker;

namespace engine {
class Button;
class Sprite;
}  // namespace engine

// The copy practice: one letter shown large with one vowel mark and its Latin
// reading, copied freely on the scene's drawing canvas. Next and previous step
// through the six marks (FATAH to DOMMAHTAIN); each step squeezes the letter
// (busy for the squeeze's half second, taps dropped, the two buttons dimmed)
// and clears the canvas. Each form shown is saved as copied, in the scene's
// LetterProgress.
// Until a letter has been given, the two buttons do nothing. Every step is a
// step of the advert cadence (adCadence.clickCountToTriggerAd is set by the scene).
class LatihanMenulis : public engine::ComponentOf<LatihanMenulis> {
 public:
  using TandaBaca = Huruf::TandaBaca;

  engine::Ref<Huruf> viewHuruf;
  engine::Ref<engine::Button> nextBtn;
  engine::Ref<engine::Button> prevBtn;
  // The letter's place in the letter table, so that each step says its
  // syllable; -1 (a letter from elsewhere) keeps the practice silent.
  int hurufIndex = -1;
  InterstitialCadence adCadence;

  static constexpr float kSqueezeSeconds = 0.5f;

  void awake() override;
  void update() override;
  void onDestroy() override;
  void visitFields(engine::FieldVisitor& visitor) override;

  // Starts the practice of a letter at FATAH; the map holds its six readings.
  void SetHuruf(std::shared_ptr<engine::Sprite> hurufSprite,
                std::map<TandaBaca, std::string> _latinDict);

  int index() const { return currentIndex; }
  bool busy() const { return isBusy; }

  // The advert cadence's step, counted at the end of every step.
  void TriggerAd();
  // Runs on the ad network's thread: it only sets the load flag.
  void OnAdClosed();

 private:
  void NextClick();
  void PrevClick();
  // The mark at currentIndex, shown with the picture the view shows now.
  void showCurrentMark();
  void squeeze();
  void say(TandaBaca mark);
  void showBusy(bool busy);
  void recordVisit(TandaBaca mark);

  std::map<TandaBaca, std::string> latinDict;
  int currentIndex = 0;
  engine::Ref<LatihanMenulisPageManager> pageManager;
  engine::Ref<RawImageDrawer> drawer;
  engine::Ref<SyllableSpeaker> speaker;
  engine::Ref<LetterProgress> progress;
  std::array<TandaBaca, 6> tandaBaca{TandaBaca::FATAH,      TandaBaca::KASRAH,
                                     TandaBaca::DOMMAH,     TandaBaca::FATAHTAIN,
                                     TandaBaca::KASRAHTAIN, TandaBaca::DOMMAHTAIN};
  bool isBusy = false;
  bool busyShown = false;
};
