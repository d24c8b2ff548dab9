/*
 * Sizes and positions a letter's picture and marks from the pixel sizes of their sprites, scaled
 * by glyphScale into view units. place() fixes the letter's box first and then stacks tasydid,
 * upper vowels and lower vowels outward from that box. It records the sprite and tasydid state it
 * worked with, and update() compares against that record to skip frames where neither has changed.
 */
#include "app/reading/TandaBacaLayout.h"

#include <array>

#include "app/reading/Huruf.h"
#include "engine/core/RectTransform.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"

namespace {

const engine::Sprite* spriteOf(const engine::Node& node) {
  const auto* image = node.getComponent<engine::Image>();
  return image ? image->sprite.get() : nullptr;
}

// A missing sprite counts as zero size, so such a mark takes no room and standOn() hands back the
// bottom it was given.
engine::Vec2 pixelSize(const engine::Sprite* sprite) {
  if (!sprite) return {0, 0};
  return {static_cast<float>(sprite->rect().width), static_cast<float>(sprite->rect().height)};
}

}  // namespace

void TandaBacaLayout::onEnable() { place(); }

void TandaBacaLayout::update() {
  const Huruf* huruf = getComponent<Huruf>();
  if (!huruf || !huruf->hurufImage || !huruf->tasydid) return;
  // Only the letter's sprite pointer and the tasydid's active flag are compared. After changing
  // glyphScale, baseline, a gap or just a mark's sprite, call place() directly.
  if (placed_ && huruf->hurufImage->sprite.get() == placedSprite_ &&
      huruf->tasydid->activeSelf() == placedWithTasydid_)
    return;
  place();
}

void TandaBacaLayout::place() {
  Huruf* huruf = getComponent<Huruf>();
  if (!huruf || !huruf->hurufImage || !huruf->tasydid) return;
  const Box letter = placeLetter(*huruf);
  const float gap = markGap * glyphScale;
  const bool withTasydid = huruf->tasydid->activeSelf();

  // Above the letter: the tasydid first when it is shown, the vowel on top of it.
  const float tasydidTop = standOn(*huruf->tasydid, letter.centreX(), letter.top() + gap);
  // With scale 1, markGap 20, stackGap 10, a letter top at 100 and a tasydid 30 high, the tasydid
  // spans 120 to 150 and the vowel starts at 160. Without tasydid the vowel starts at 120.
  const float vowelBottom = withTasydid ? tasydidTop + stackGap * glyphScale : letter.top() + gap;
  for (const auto& mark :
       {huruf->fatah, huruf->dommah, huruf->fatahtain, huruf->dommahtain, huruf->sukun})
    if (mark) standOn(*mark, letter.centreX(), vowelBottom);
  // Kasrah stays under the letter, tasydid or not.
  for (const auto& mark : {huruf->kasrah, huruf->kasrahtain})
    if (mark) hangUnder(*mark, letter.centreX(), letter.bottom - gap);

  placedSprite_ = huruf->hurufImage->sprite.get();
  placedWithTasydid_ = withTasydid;
  placed_ = true;
}

TandaBacaLayout::Box TandaBacaLayout::placeLetter(Huruf& huruf) {
  const engine::Sprite* sprite = huruf.hurufImage->sprite.get();
  const engine::Vec2 size = pixelSize(sprite) * glyphScale;
  // The offset is negative for ink reaching below the baseline: -30 at scale 1 puts the box's
  // bottom 30 units under it.
  const float inkBottom = sprite ? sprite->inkOffset.y * glyphScale : 0;
  // Centred across, since each view holds one letter; upright on the baseline,
  // so letters side by side line up as they do in writing.
  const Box box{baseline.x - size.x / 2, baseline.y + inkBottom, size.x, size.y};
  huruf.hurufImage->rect().place({0.5f, 0.5f}, {box.centreX(), box.bottom + box.height / 2}, size);
  return box;
}

float TandaBacaLayout::standOn(engine::Node& mark, float centreX, float bottom) const {
  const engine::Vec2 size = pixelSize(spriteOf(mark)) * glyphScale;
  mark.rect().place({0.5f, 0.5f}, {centreX, bottom + size.y / 2}, size);
  return bottom + size.y;
}

void TandaBacaLayout::hangUnder(engine::Node& mark, float centreX, float top) const {
  const engine::Vec2 size = pixelSize(spriteOf(mark)) * glyphScale;
  mark.rect().place({0.5f, 0.5f}, {centreX, top - size.y / 2}, size);
}

void TandaBacaLayout::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("glyphScale", glyphScale);
  visitor.field("baseline", baseline);
  visitor.field("markGap", markGap);
  visitor.field("stackGap", stackGap);
}
