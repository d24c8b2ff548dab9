/*
 * Builds a grid of letter cells from the scene's table and starts the copy practice for the one
 * tapped. awake() finds the table and the practice, then clones the template for each entry and
 * has the clone's button call Choose() with that entry's index. Choose() gathers the readings and
 * the picture and passes both to the practice.
 */
#include "app/writing/CopyLetterChooser.h"

#include <map>
#include <string>

#include "app/reading/Huruf.h"
#include "app/reading/HurufCollections.h"
#include "app/writing/LatihanMenulis.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/GlyphSprites.h"
#include "engine/ui/Button.h"

namespace {
using T = Huruf::TandaBaca;
constexpr T kMarks[] = {T::FATAH, T::KASRAH, T::DOMMAH, T::FATAHTAIN, T::KASRAHTAIN, T::DOMMAHTAIN};
}  // namespace

void CopyLetterChooser::awake() {
  hurufCollections = engine::findObjectOfType<HurufCollections>(true);
  latihanMenulis = engine::findObjectOfType<LatihanMenulis>(true);
  cells_.clear();
  // A missing practice does not stop the grid from being built; Choose() tests for it at the tap.
  if (!hurufCollections || !hurufTemplate || !hurufContainer) return;
  const auto& collection = hurufCollections->collection;
  for (size_t i = 0; i < collection.size(); ++i) {
    engine::Node& node = engine::instantiate(hurufTemplate->node(), hurufContainer.get());
    node.setName("huruf" + std::to_string(i));
    Huruf* cell = node.getComponent<Huruf>();
    cell->SetHuruf(collection[i].hurufSprite, collection[i].latinFatah, T::FATAH, false);
    // The listener captures i by value, since the loop is long over when a tap comes.
    if (auto* button = node.getComponent<engine::Button>())
      button->onClick.addListener(*this, [this, i] { Choose(static_cast<int>(i)); });
    cells_.push_back(cell);
  }
}

void CopyLetterChooser::Choose(int index) {
  if (!hurufCollections || !latihanMenulis) return;
  const auto& collection = hurufCollections->collection;
  if (index < 0 || index >= static_cast<int>(collection.size())) return;
  std::map<T, std::string> readings;
  for (T mark : kMarks) readings[mark] = collection[static_cast<size_t>(index)].latinFor(mark);
  // Set before SetHuruf(), so that the practice already holds the new index when that call runs.
  latihanMenulis->hurufIndex = index;
  latihanMenulis->SetHuruf(pictureOf(static_cast<size_t>(index)), std::move(readings));
}

std::shared_ptr<engine::Sprite> CopyLetterChooser::pictureOf(size_t index) const {
  const auto& cellPicture = hurufCollections->collection[index].hurufSprite;
  // A letter past the end of characters, or a glyph size not above zero, falls back to the cell's
  // picture without trying to draw.
  if (index >= characters.size() || pictureGlyphPixels <= 0) return cellPicture;
  try {
    return engine::GlyphSprites::shared().glyph("arabic", characters[index], pictureGlyphPixels);
  } catch (const std::exception& e) {
    engine::Log::error(std::string("The copy practice shows the small picture: ") + e.what());
    return cellPicture;
  }
}

void CopyLetterChooser::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("hurufTemplate", hurufTemplate);
  visitor.field("hurufContainer", hurufContainer);
  visitor.field("pictureGlyphPixels", pictureGlyphPixels);
}
