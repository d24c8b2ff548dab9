#pragma once

namespace engine {
class Scene;
}

// The parents' corner: its gate first (a button held for three seconds, then a
// sum in words), then the sound, the reading lesson's marks, the child's
// progress table and its reset. The Menu button and Escape go back.
class ParentsCornerScene {
 public:
  static void build(engine::Scene& scene);
};
