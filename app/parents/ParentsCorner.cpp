/*
 * Turns taps into changed settings, then redraws the buttons from what the settings say. No choice
 * is copied here: allowed() reads the global settings at each call, and a click goes through
 * ParentChoices::choose() and then showChoices(). The progress table has its own path:
 * showProgress() runs once at the start and again whenever the progress fires onChanged.
 */
#include "app/parents/ParentsCorner.h"

#include "app/anim/PopUpManager.h"
#include "app/parents/ParentChoices.h"
#include "app/parents/ProgressTableRow.h"
#include "app/progress/LetterProgress.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
constexpr size_t kVowels = 3;  // the first three mark keys
bool allowed(const char* key) { return engine::Settings::global().getBool(key); }
}  // namespace

void ParentsCorner::start() {
  progress = engine::findObjectOfType<LetterProgress>(true);
  if (progress) progress->onChanged.addListener(*this, [this] { showProgress(); });
  if (soundBtn) soundBtn->onClick.addListener(*this, [this] { SoundClick(); });
  // Stops at the shorter of the two lists, so MarkClick() can index kMarkKeys without a check of
  // its own.
  for (size_t mark = 0; mark < markBtns.size() && mark < kMarkKeys.size(); ++mark)
    if (markBtns[mark])
      markBtns[mark]->onClick.addListener(*this, [this, mark] { MarkClick(mark); });
  if (resetBtn) resetBtn->onClick.addListener(*this, [this] { ResetClick(); });
  if (confirmResetBtn) confirmResetBtn->onClick.addListener(*this, [this] { ConfirmResetClick(); });
  showChoices();
  showProgress();
}

void ParentsCorner::SoundClick() {
  // choose() changes the setting before it tries to save, so the redraw shows the new state even
  // when the save fails.
  ParentChoices::choose("app.sound", !allowed("app.sound"));
  showChoices();
}

void ParentsCorner::MarkClick(size_t mark) {
  const char* key = kMarkKeys[mark];
  // Only turning a vowel off needs the count. With fatah alone on, vowelsOn is 1 and a tap on
  // fatah is dropped; with fatah and kasrah on it is 2 and the tap goes through.
  if (mark < kVowels && allowed(key)) {
    size_t vowelsOn = 0;
    for (size_t vowel = 0; vowel < kVowels; ++vowel) vowelsOn += allowed(kMarkKeys[vowel]) ? 1 : 0;
    if (vowelsOn == 1) return;  // the lesson always has a vowel to show
  }
  ParentChoices::choose(key, !allowed(key));
  showChoices();
}

void ParentsCorner::ResetClick() {
  if (resetPopUp) resetPopUp->show(0);
}

void ParentsCorner::ConfirmResetClick() {
  // The rows are not redrawn here; that is left to the onChanged listener added in start().
  if (progress) progress->reset();
  if (resetPopUp) resetPopUp->hide();
}

void ParentsCorner::showChoices() {
  if (soundBtn) {
    const bool on = allowed("app.sound");
    showLook(*soundBtn, on);
    if (auto* label = soundBtn->getComponentInChildren<engine::Text>())
      label->text = on ? "Suara: nyala" : "Suara: mati";
  }
  for (size_t mark = 0; mark < markBtns.size() && mark < kMarkKeys.size(); ++mark)
    if (markBtns[mark]) showLook(*markBtns[mark], allowed(kMarkKeys[mark]));
}

void ParentsCorner::showProgress() {
  for (size_t letter = 0; letter < rows.size(); ++letter) {
    if (!rows[letter]) continue;
    const int index = static_cast<int>(letter);
    // Without a LetterProgress the rows are still drawn, from a null pointer and an empty string.
    const ProgressRecord::Letter* forms = progress ? progress->letter(index) : nullptr;
    rows[letter]->show(forms, progress ? progress->lastPractice(index) : std::string());
  }
}

// On is white text on the theme colour; off swaps the two.
void ParentsCorner::showLook(engine::Button& button, bool on) {
  if (on) ChangeButtonColor(button, themeColor, engine::Color::white());
  else ChangeButtonColor(button, engine::Color::white(), themeColor);
}

void ParentsCorner::ChangeButtonColor(engine::Button& button, engine::Color buttonColor,
                                      engine::Color textColor) {
  if (auto* image = button.image()) image->color = buttonColor;
  // The button's own image may be among the graphics found; without the test below, the background
  // would take the text's colour and hide the label.
  for (auto* graphic : button.node().getComponentsInChildren<engine::Graphic>())
    if (graphic != button.image()) graphic->color = textColor;
}

// The progress reference is not visited, since start() looks it up in the scene.
void ParentsCorner::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("soundBtn", soundBtn);
  visitor.field("markBtns", markBtns);
  visitor.field("rows", rows);
  visitor.field("resetBtn", resetBtn);
  visitor.field("resetPopUp", resetPopUp);
  visitor.field("confirmResetBtn", confirmResetBtn);
  visitor.field("themeColor", themeColor);
}
