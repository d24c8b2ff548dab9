#pragma once

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// Places the active children of its node in a grid of equal cells.
class GridLayout : public ComponentOf<GridLayout> {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  // Cells per row; 0 fits as many as the width allows.
  int columns = 0;
  // Where the block of cells sits inside the rect.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Lays the children out now; also done every frame.
  void layout();
  int columnCount() const;

  void onEnable() override { layout(); }
  void update() override { layout(); }
  void visitFields(FieldVisitor& visitor) override;
};

}  // namespace engine
