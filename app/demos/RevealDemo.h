#pragma once

namespace engine {
class Scene;
}

// The copy-reveal canvas on its own: painting uncovers a picture (a letter on a
// coloured pattern), with buttons to clear, save and undo.
class RevealDemo {
 public:
  static void build(engine::Scene& scene);
};
