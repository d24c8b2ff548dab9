#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class LetterProgress;
class ProgressTableRow;

namespace Lumovara {
class PopUpManager;
}

namespace engine {
class Button;
}  // namespace engine

// The parents' corner, behind its gate: the sound on or off, the marks the
// reading lesson may use, the child's progress letter by letter, and a way to
// forget it after asking. Every choice holds at once and is saved
// (ParentChoices). As in the lesson, the last vowel allowed cannot be turned off.
class ParentsCorner : public engine::ComponentOf<ParentsCorner> {
 public:
  // The settings the mark buttons turn on and off, in their order.
  static constexpr std::array<const char*, 6> kMarkKeys{"reading.fatah",  "reading.kasrah",
                                                        "reading.dommah", "reading.tanwin",
                                                        "reading.sukun",  "reading.tasydid"};

  engine::Ref<engine::Button> soundBtn;
  std::vector<engine::Ref<engine::Button>> markBtns;  // by kMarkKeys
  std::vector<engine::Ref<ProgressTableRow>> rows;    // by letter
  engine::Ref<engine::Button> resetBtn;
  engine::Ref<Lumovara::PopUpManager> resetPopUp;
  engine::Ref<engine::Button> confirmResetBtn;
  engine::Color themeColor = engine::Color::white();

  void start() override;
  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  void SoundClick();
  void MarkClick(size_t mark);
  void ResetClick();
  void ConfirmResetClick();
  void showChoices();
  void showProgress();
  void ChangeButtonColor(engine::Button& button, engine::Color buttonColor,
                         engine::Color textColor);
  void showLook(engine::Button& button, bool on);

  engine::Ref<LetterProgress> progress;
};
