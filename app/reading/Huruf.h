#pragma once

#include <cstdint>
#include <memory>
#include <string>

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

  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  TandaBaca currentTandaBaca = TandaBaca::FATAH;
};
