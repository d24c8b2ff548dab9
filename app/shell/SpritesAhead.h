#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
}

// Makes the pixels of the pictures under its node that nothing has shown yet,
// one a frame from the frame after it starts, so that the frame that first
// shows them (a panel sliding in, the same screen loaded again) only copies
// them. The menu's icons are drawn this way while its intro plays.
class SpritesAhead : public engine::ComponentOf<SpritesAhead> {
 public:
  void start() override;
  void update() override;

 private:
  std::vector<std::shared_ptr<engine::Sprite>> waiting_;
  size_t next_ = 0;
};
