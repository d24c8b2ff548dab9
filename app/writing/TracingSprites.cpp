/*
 * Turns a yes-or-no shape test into a white sprite with soft edges, and keeps each result for the
 * rest of the run. The public methods first bring their sizes into range, then look the sprite up
 * by kind and size; draw runs only on a miss. Callers asking for the same shape share one sprite,
 * so a change made to it would show everywhere.
 */
#include "app/writing/TracingSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

namespace {

constexpr int kSamples = 4;  // per axis, for smooth edges

// A SIZE x SIZE sprite whose alpha is the share of each pixel that INSIDE
// holds, with x and y from the centre in pixels.
std::shared_ptr<engine::Sprite> draw(const std::string& name, int size,
                                     const std::function<bool(float x, float y)>& inside) {
  auto texture = std::make_shared<engine::Texture>(size, size, engine::Color::clear());
  texture->name = name;
  const float centre = size / 2.0f;
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      // Samples sit at 1/8, 3/8, 5/8 and 7/8 of a pixel on each axis, so alpha moves in steps of
      // 1/16: 8 hits give 0.5.
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          covered +=
              inside(px + (sx + 0.5f) / kSamples - centre, py + (sy + 0.5f) / kSamples - centre);
      if (covered)
        texture->setPixel(px, py, {1, 1, 1, static_cast<float>(covered) / (kSamples * kSamples)});
    }
  texture->apply();
  return engine::Sprite::fromTexture(texture, name);
}

using Key = std::tuple<char, int, int>;

// The letter in the key keeps a disc and an arrow of the same size apart.
std::shared_ptr<engine::Sprite> cached(
    Key key, const std::function<std::shared_ptr<engine::Sprite>()>& make) {
  static std::map<Key, std::shared_ptr<engine::Sprite>> made;
  auto found = made.find(key);
  if (found == made.end()) found = made.emplace(key, make()).first;
  return found->second;
}

}  // namespace

std::shared_ptr<engine::Sprite> TracingSprites::disc(int diameter) {
  diameter = std::max(diameter, 2);
  return cached({'d', diameter, 0}, [diameter] {
    const float r = diameter / 2.0f;
    return draw("disc " + std::to_string(diameter), diameter,
                [r](float x, float y) { return x * x + y * y <= r * r; });
  });
}

std::shared_ptr<engine::Sprite> TracingSprites::ring(int diameter, int thickness) {
  diameter = std::max(diameter, 2);
  // The diameter is at least 2 by now, so the upper bound never falls below 1: ring(1, 5) becomes
  // diameter 2, thickness 1.
  thickness = std::clamp(thickness, 1, diameter / 2);
  return cached({'r', diameter, thickness}, [diameter, thickness] {
    const float outer = diameter / 2.0f, inner = outer - thickness;
    return draw("ring " + std::to_string(diameter), diameter, [=](float x, float y) {
      const float d = x * x + y * y;
      return d <= outer * outer && d >= inner * inner;
    });
  });
}

std::shared_ptr<engine::Sprite> TracingSprites::arrowHead(int size) {
  size = std::max(size, 2);
  return cached({'a', size, 0}, [size] {
    const float h = size / 2.0f;
    // The tip at (+h, 0), the back corners at (-h, +-h * 0.85).
    return draw("arrow " + std::to_string(size), size, [h](float x, float y) {
      if (x < -h || x > h) return false;
      // Narrows evenly towards the tip: at size 20, h is 10, and the half width is 8.5 at x = -10,
      // 4.25 at 0 and 0 at 10.
      const float halfWidth = 0.85f * h * (h - x) / (2 * h);
      return std::fabs(y) <= halfWidth;
    });
  });
}
