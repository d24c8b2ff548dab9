#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Huruf;

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Puts the picture of a letter view (Huruf on the same node) centred on the view's
// baseline and each mark where it belongs on the letter's ink: fatah, dommah,
// their tanwin forms and sukun above the letter, kasrah and kasrahtain below
// it, tasydid above with fatah or dommah on top of it. It follows the ink box
// of each glyph sprite, so tall letters such as alif, lam and kaf carry their
// marks higher. Works again whenever the picture or the tasydid changes.
class TandaBacaLayout : public engine::ComponentOf<TandaBacaLayout> {
 public:
  // UI units per pixel of the glyph sprites.
  float glyphScale = 1;
  // The letter's pen origin, in the view's units from its centre.
  engine::Vec2 baseline{0, 0};
  // Between the letter's ink and a mark, in glyph pixels.
  float markGap = 20;
  // Between tasydid and the vowel on it, in glyph pixels.
  float stackGap = 10;

  void onEnable() override;
  void update() override;
  void place();

  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  struct Box {
    float left, bottom, width, height;  // view units
    float centreX() const { return left + width / 2; }
    float top() const { return bottom + height; }
  };

  Box placeLetter(Huruf& huruf);
  // Sizes MARK to its sprite, centred across on CENTREX, with its bottom at
  // BOTTOM; returns its top.
  float standOn(engine::Node& mark, float centreX, float bottom) const;
  // The same with its top at TOP.
  void hangUnder(engine::Node& mark, float centreX, float top) const;

  const engine::Sprite* placedSprite_ = nullptr;
  bool placedWithTasydid_ = false;
  bool placed_ = false;
};
