#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/reading/Huruf.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class HurufCollections;
class LatihanMenulis2;

namespace engine {
class Button;
}  // namespace engine

// The letter picker of the tracing practice: a grid of every letter of the
// scene's table, all with the mark chosen by six mark buttons; a tap on a
// letter starts its tracing practice at that mark. The grid is built once and
// lives with the scene. Letters that cannot be traced yet are shown faded and
// take no tap.
class PilihanHuruf : public engine::ComponentOf<PilihanHuruf> {
 public:
  using TandaBaca = Huruf::TandaBaca;

  // A cell of the grid; its node also carries a button.
  engine::Ref<Huruf> hurufTemplate;
  engine::Ref<engine::Node> hurufContainer;
  engine::Ref<engine::Button> fatahBtn;
  engine::Ref<engine::Button> kasrahBtn;
  engine::Ref<engine::Button> dommahBtn;
  engine::Ref<engine::Button> fatahtainBtn;
  engine::Ref<engine::Button> kasrahtainBtn;
  engine::Ref<engine::Button> dommahtainBtn;
  engine::Color themeColor = engine::Color::white();

  void awake() override;

  void FatahClick();
  void KasrahClick();
  void DommahClick();
  void FatahtainClick();
  void KasrahtainClick();
  void DommahtainClick();
  // FATAH to DOMMAHTAIN.
  void SetTandaBaca(TandaBaca tandaBaca);
  void SelectHuruf(Huruf& huruf);

  // The cells in table order.
  const std::vector<engine::Ref<Huruf>>& cells() const { return hurufList; }

  void visitFields(engine::FieldVisitor& visitor) override;

  // How much of itself a cell that cannot be traced yet shows.
  static constexpr float kUnavailableAlpha = 0.3f;

 private:
  void ChangeButtonColor(engine::Button& button, engine::Color buttonColor,
                         engine::Color textColor);
  void ShowAvailability(Huruf& cell, bool available);

  engine::Ref<HurufCollections> hurufCollections;
  std::vector<engine::Ref<Huruf>> hurufList;
  // Keyed by cell identity; the cells live as long as the picker.
  std::map<const Huruf*, std::map<TandaBaca, std::string>> latinDict;
  std::map<const Huruf*, int> hurufIndexCollection;
  engine::Ref<LatihanMenulis2> latihanMenulis;
  // The mark the grid shows: a picked letter's practice starts with it.
  TandaBaca shown = TandaBaca::FATAH;
};
