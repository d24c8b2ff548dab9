#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

class Huruf;
class HurufCollections;
class LatihanMenulis;

namespace engine {
class Sprite;
}

// The copy practice's letter picker: a grid of every letter of the scene's
// table with fatah; a tap hands the letter's picture and its six readings to
// the copy practice, which brings its painting canvas forward.
class CopyLetterChooser : public engine::ComponentOf<CopyLetterChooser> {
 public:
  // A cell of the grid; its node also carries a button.
  engine::Ref<Huruf> hurufTemplate;
  engine::Ref<engine::Node> hurufContainer;
  // The letters' characters by table index and the glyph size of the picture
  // handed over: the practice shows the letter much larger than a cell does.
  std::vector<char32_t> characters;
  int pictureGlyphPixels = 0;

  void awake() override;
  void visitFields(engine::FieldVisitor& visitor) override;

  // Starts the copy practice of letter INDEX of the table.
  void Choose(int index);

  const std::vector<engine::Ref<Huruf>>& cells() const { return cells_; }

 private:
  // The large picture of letter INDEX, or the cell's own when it cannot be drawn.
  std::shared_ptr<engine::Sprite> pictureOf(size_t index) const;

  engine::Ref<HurufCollections> hurufCollections;
  engine::Ref<LatihanMenulis> latihanMenulis;
  std::vector<engine::Ref<Huruf>> cells_;
};
