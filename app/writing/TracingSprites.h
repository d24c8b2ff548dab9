#pragma once

#include <memory>

namespace engine {
class Sprite;
}  // namespace engine

// The simple shapes of the tracing exercises, drawn once per size: white with
// the coverage in alpha, so an Image's colour gives them theirs.
class TracingSprites {
 public:
  static std::shared_ptr<engine::Sprite> disc(int diameter);
  // A circle line THICKNESS wide, inside DIAMETER.
  static std::shared_ptr<engine::Sprite> ring(int diameter, int thickness);
  // A triangle pointing right (+x), SIZE on each side of its box.
  static std::shared_ptr<engine::Sprite> arrowHead(int size);
};
