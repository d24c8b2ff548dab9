/*
 * Builds a grid of letter cells from a table at awake and repaints it whenever a mark is chosen.
 * hurufList keeps the cells in table order, while latinDict and hurufIndexCollection look up a
 * cell by its address. A mark button leads to SetTandaBaca, which records the mark in shown; a
 * cell's click arrives through PilihHuruf at SelectHuruf, which sends that cell's index and the
 * recorded mark to LatihanMenulis2.
 */
#include "app/writing/PilihanHuruf.h"

#include <array>
#include <utility>

#include "app/reading/HurufCollections.h"
#include "app/writing/LatihanMenulis2.h"
#include "app/writing/PilihHuruf.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
using T = Huruf::TandaBaca;
// SetTandaBaca pairs these by position with its buttons array, so both must keep the same order.
constexpr std::array<T, 6> kMarks{T::FATAH,     T::KASRAH,     T::DOMMAH,
                                  T::FATAHTAIN, T::KASRAHTAIN, T::DOMMAHTAIN};
}  // namespace

void PilihanHuruf::awake() {
  hurufCollections = engine::findObjectOfType<HurufCollections>();
  latihanMenulis = engine::findObjectOfType<LatihanMenulis2>();

  const std::pair<engine::Ref<engine::Button>, void (PilihanHuruf::*)()> handlers[] = {
      {fatahBtn, &PilihanHuruf::FatahClick},
      {kasrahBtn, &PilihanHuruf::KasrahClick},
      {dommahBtn, &PilihanHuruf::DommahClick},
      {fatahtainBtn, &PilihanHuruf::FatahtainClick},
      {kasrahtainBtn, &PilihanHuruf::KasrahtainClick},
      {dommahtainBtn, &PilihanHuruf::DommahtainClick}};
  // The init-capture copies the member pointer: a structured binding cannot be captured by name
  // before C++20, and handlers is gone once awake returns.
  for (const auto& [button, handler] : handlers)
    if (button) button->onClick.addListener(*this, [this, click = handler] { (this->*click)(); });

  // Emptied ahead of the early return, so a missing table or template leaves no stale cells to
  // look up.
  hurufList.clear();
  latinDict.clear();
  hurufIndexCollection.clear();
  if (!hurufCollections || !hurufTemplate) return;
  const auto& collection = hurufCollections->collection;
  for (size_t i = 0; i < collection.size(); ++i) {
    engine::Node& cellNode = engine::instantiate(hurufTemplate->node(), hurufContainer.get());
    cellNode.setName("huruf" + std::to_string(i));
    // The template must carry a Huruf: the pointer is dereferenced below and is the key of both
    // maps.
    Huruf* cell = cellNode.getComponent<Huruf>();
    std::map<T, std::string> latin;
    for (T mark : kMarks) latin[mark] = collection[i].latinFor(mark);
    cellNode.addComponent<PilihHuruf>();
    latinDict[cell] = std::move(latin);
    hurufList.push_back(cell);
    hurufIndexCollection[cell] = static_cast<int>(i);
    // Without a LatihanMenulis2 every cell counts as unavailable.
    ShowAvailability(*cell, latihanMenulis && latihanMenulis->CanTrace(static_cast<int>(i)));
  }
  // Runs last because it fills the cells through hurufList and latinDict, which the loop has just
  // built.
  SetTandaBaca(T::FATAH);
}

// The fade goes one way: passing true later would re-enable the button but leave an existing
// group's alpha and interactable as they are.
void PilihanHuruf::ShowAvailability(Huruf& cell, bool available) {
  if (auto* button = cell.getComponent<engine::Button>()) button->interactable = available;
  if (available) return;
  auto* group = cell.getComponent<engine::CanvasGroup>();
  if (!group) group = &cell.node().addComponent<engine::CanvasGroup>();
  group->alpha = kUnavailableAlpha;
  group->interactable = false;
}

void PilihanHuruf::FatahClick() { SetTandaBaca(T::FATAH); }
void PilihanHuruf::KasrahClick() { SetTandaBaca(T::KASRAH); }
void PilihanHuruf::DommahClick() { SetTandaBaca(T::DOMMAH); }
void PilihanHuruf::FatahtainClick() { SetTandaBaca(T::FATAHTAIN); }
void PilihanHuruf::KasrahtainClick() { SetTandaBaca(T::KASRAHTAIN); }
void PilihanHuruf::DommahtainClick() { SetTandaBaca(T::DOMMAHTAIN); }

void PilihanHuruf::SetTandaBaca(TandaBaca tandaBaca) {
  shown = tandaBaca;
  const engine::Ref<engine::Button> buttons[] = {fatahBtn,     kasrahBtn,     dommahBtn,
                                                 fatahtainBtn, kasrahtainBtn, dommahtainBtn};
  for (size_t i = 0; i < kMarks.size(); ++i) {
    if (!buttons[i]) continue;
    if (kMarks[i] == tandaBaca) ChangeButtonColor(*buttons[i], themeColor, engine::Color::white());
    else ChangeButtonColor(*buttons[i], engine::Color::white(), themeColor);
  }
  if (!hurufCollections) return;
  // Index i names the same letter in both lists; the double bound keeps it valid if their lengths
  // differ.
  for (size_t i = 0; i < hurufList.size() && i < hurufCollections->collection.size(); ++i) {
    Huruf* cell = hurufList[i].get();
    if (!cell) continue;
    const auto& latin = latinDict[cell];
    const auto found = latin.find(tandaBaca);
    // awake stores all six marks of kMarks, so the empty text is for any other mark.
    cell->SetHuruf(hurufCollections->collection[i].hurufSprite,
                   found == latin.end() ? std::string() : found->second, tandaBaca, false);
  }
}

void PilihanHuruf::SelectHuruf(Huruf& huruf) {
  // A cell that awake did not build has no index and is ignored.
  const auto found = hurufIndexCollection.find(&huruf);
  if (found == hurufIndexCollection.end() || !latihanMenulis) return;
  latihanMenulis->SetCurrentIndex(found->second, shown);
}

void PilihanHuruf::ChangeButtonColor(engine::Button& button, engine::Color buttonColor,
                                     engine::Color textColor) {
  if (auto* image = button.image()) image->color = buttonColor;
  if (auto* label = button.getComponentInChildren<engine::Text>()) label->color = textColor;
}

void PilihanHuruf::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("hurufTemplate", hurufTemplate);
  visitor.field("hurufContainer", hurufContainer);
  visitor.field("fatahBtn", fatahBtn);
  visitor.field("kasrahBtn", kasrahBtn);
  visitor.field("dommahBtn", dommahBtn);
  visitor.field("fatahtainBtn", fatahtainBtn);
  visitor.field("kasrahtainBtn", kasrahtainBtn);
  visitor.field("dommahtainBtn", dommahtainBtn);
  visitor.field("themeColor", themeColor);
}
