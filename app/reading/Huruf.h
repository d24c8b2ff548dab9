#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The view of one letter: its picture, at most one vowel mark, an optional
// tasydid and the Latin label. It shows exactly what it is given; growing and
// shrinking it and its label is the owner's business.
class Huruf : public engine::ComponentOf<Huruf> {
 public:
  // Tanwin form = plain form + 3.
  enum class TandaBaca : int32_t {
    FATAH = 0,
    KASRAH = 1,
    DOMMAH = 2,
    FATAHTAIN = 3,
    KASRAHTAIN = 4,
    DOMMAHTAIN = 5,
    SUKUN = 6,
  };
  static constexpr size_t kTandaBacaCount = 7;
  // The marks by value as content files, node names and clip names write them.
  static constexpr std::array<const char*, kTandaBacaCount> kTandaBacaNames = {
      "fatah", "kasrah", "dommah", "fatahtain", "kasrahtain", "dommahtain", "sukun"};
  // The marks by value as the screens label them.
  static constexpr std::array<const char*, kTandaBacaCount> kTandaBacaLabels = {
      "Fathah", "Kasrah", "Dhommah", "Fathatain", "Kasratain", "Dhommatain", "Sukun"};
  // The mark's name; "an unknown mark" for a value outside the seven.
  static const char* tandaBacaName(TandaBaca tandaBaca);
  // The mark's label; "" for a value outside the seven.
  static const char* tandaBacaLabel(TandaBaca tandaBaca);
  // The mark whose name is NAME, or nothing.
  static std::optional<TandaBaca> tandaBacaNamed(std::string_view name);

  engine::Ref<engine::Image> hurufImage;
  engine::Ref<engine::Text> latinText;
  engine::Ref<engine::Node> fatah;
  engine::Ref<engine::Node> kasrah;
  engine::Ref<engine::Node> dommah;
  engine::Ref<engine::Node> fatahtain;
  engine::Ref<engine::Node> kasrahtain;
  engine::Ref<engine::Node> dommahtain;
  engine::Ref<engine::Node> sukun;
  engine::Ref<engine::Node> tasydid;

  void SetHuruf(std::shared_ptr<engine::Sprite> hurufSprite, const std::string& latin,
                TandaBaca tandaBaca, bool useTasydid);
  TandaBaca GetTandaBaca() const { return currentTandaBaca; }
  // The seven mark fields, by value.
  std::array<engine::Ref<engine::Node>*, kTandaBacaCount> markFields();

  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  TandaBaca currentTandaBaca = TandaBaca::FATAH;
};
