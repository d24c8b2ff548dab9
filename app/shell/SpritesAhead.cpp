/*
 * Lists the sprites still without pixels at start, then has one make its texture per update and
 * disables itself when the list runs out.
 */
#include "app/shell/SpritesAhead.h"

#include "engine/core/Node.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"

void SpritesAhead::start() {
  // A sprite shared by two images is listed twice; update() passes over the second entry.
  for (const engine::Image* image : node().getComponentsInChildren<engine::Image>(true))
    if (image->sprite && !image->sprite->madePixels()) waiting_.push_back(image->sprite);
}

void SpritesAhead::update() {
  // Those shown meanwhile made their own.
  while (next_ < waiting_.size() && waiting_[next_]->madePixels()) ++next_;
  if (next_ == waiting_.size()) {
    waiting_.clear();
    setEnabled(false);
    return;
  }
  waiting_[next_++]->texture();
}
