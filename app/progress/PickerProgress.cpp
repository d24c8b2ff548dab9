/*
 * Hands each picker cell's FormStars the forms of the letter with the same index, so the cells
 * must stand in the order of hurufNames.
 */
#include "app/progress/PickerProgress.h"

#include "app/progress/FormStars.h"
#include "app/progress/LetterProgress.h"
#include "app/reading/Huruf.h"
#include "app/writing/PilihanHuruf.h"
#include "engine/core/Runtime.h"

void PickerProgress::onEnable() {
  if (!picker) picker = getComponent<PilihanHuruf>();
  if (!progress) progress = engine::findObjectOfType<LetterProgress>(true);
  // onEnable can run again on the same object; the flag keeps it from adding a second listener.
  if (progress && !listening) {
    progress->onChanged.addListener(*this, [this] { show(); });
    listening = true;
  }
  show();
}

void PickerProgress::show() {
  if (!picker || !progress) return;
  const auto& cells = picker->cells();
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!cells[i]) continue;
    if (auto* stars = cells[i]->getComponent<FormStars>())
      stars->show(progress->letter(static_cast<int>(i)));
  }
}
