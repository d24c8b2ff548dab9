#pragma once

#include <functional>
#include <vector>

#include "app/anim/CanvasAnimation.h"
#include "app/audio/Syllable.h"
#include "app/reading/Huruf.h"
#include "app/reading/RozivorAdevudo.h"
#include "engine/core/Component.h"

class SyllableSpeaker;

// Lays out the reading lesson's letters: one of three rows (one, two or three
// letter views) at a time. For each new set it shrinks the old letters away,
// draws new ones through the controller and grows them in one after the other;
// on request it grows the Latin labels in. Busy from the start of such a chain
// until its last completion.
//
// Rows read right to left: element 0 is the leftmost view, the highest index
// the rightmost. New letters and labels appear from the highest index down, a
// row shrinks away from element 0 up, and the highest index never carries
// sukun or tasydid. Revealing the Latin also says each letter's syllable as
// its label grows, through the scene's SyllableSpeaker where there is one.
//
// The reading hint panel (petunjukBaca) shows while two or three letters are
// read: it slides in from the top when the lesson leaves one letter and out
// when it comes back to one.
class RozivorAdevudoPageManager : public engine::ComponentOf<RozivorAdevudoPageManager> {
 public:
  using Mode = RozivorAdevudo::Mode;
  using Callback = std::function<void()>;

  static constexpr float kGrowSeconds = 1.0f;
  static constexpr float kShrinkSeconds = 0.5f;

  engine::Ref<Lumovara::CanvasAnimation> petunjukBaca;
  engine::Ref<engine::Node> satuHurufContainer;
  engine::Ref<engine::Node> duaHurufContainer;
  engine::Ref<engine::Node> tigaHurufContainer;

  // The scene gives the views once, when it is built.
  void setViews(engine::Ref<Huruf> satu, std::vector<engine::Ref<Huruf>> dua,
                std::vector<engine::Ref<Huruf>> tiga);

  void awake() override;

  void ShowSatuHuruf();
  void ShowDuaHuruf();
  void ShowTigaHuruf();
  void HideSatuHuruf(Callback callBack);
  void HideDuaHuruf(Callback callBack);
  void HideTigaHuruf(Callback callBack);
  void ShowLatinSatuHuruf();
  void ShowLatinDuaHuruf();
  void ShowLatinTigaHuruf();
  bool IsBusy() const { return isBusy; }

  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  // What a drawn letter means for a view at one position of a row.
  enum class TasydidRule { PassedThrough, Allowed, Refused };
  struct HurufArguments {
    std::shared_ptr<engine::Sprite> sprite;
    std::string latin;
    Huruf::TandaBaca tandaBaca = Huruf::TandaBaca::FATAH;
    bool useTasydid = false;
    Syllable syllable;  // what the view shows, to be said when its Latin is revealed
  };

  void GenerateSatuHuruf();
  void GenerateDuaHuruf();
  void GenerateTigaHuruf();

  void showRow(Mode row);
  void slideHint(Mode row);
  void fillRow(Mode row);
  void hideRow(Mode row, const Callback& callBack);
  void growRow(Mode row, Callback done);
  void showLatinRow(Mode row);
  // The row's views by element index.
  std::vector<Huruf*> viewsOf(Mode row) const;
  engine::Node& containerOf(Mode row) const;
  void generate(Mode row);
  HurufArguments toArguments(const RozivorAdevudo::SelectedHuruf& selected, bool sukunAllowed,
                             TasydidRule tasydid) const;
  void set(Huruf& view, HurufArguments arguments);

  engine::Ref<Huruf> satuHuruf;
  std::vector<engine::Ref<Huruf>> duaHuruf{2};
  std::vector<engine::Ref<Huruf>> tigaHuruf{3};
  engine::Ref<RozivorAdevudo> rozivorAdevudo;
  Mode currentMode = Mode::SATU_HURUF;
  bool isBusy = false;
  engine::Ref<SyllableSpeaker> speaker;
  // The syllables of the row filled last, by element.
  std::vector<Syllable> shownSyllables;
};
