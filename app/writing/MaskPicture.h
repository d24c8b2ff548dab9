#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/writing/DistanceTransform.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"

class ShapeMask;

namespace engine {
class Image;
class Node;
class Texture;
}  // namespace engine

// Works out the picture of a ShapeMask: its colour everywhere but the shape of
// its images' ink widened, made from a distance transform of the ink. The work
// goes in steps of a millisecond or two, so it can be done ahead a step a frame
// while another exercise is traced (ShapeMask::prepare), or all at once.
class MaskPicture {
 public:
  // The picture of MASK as it lies now. With SHOWNFROM, the mask's exercise is
  // a copy kept switched off under SHOWNFROM until it is shown: its images
  // count as they will be then, when everything above SHOWNFROM is active.
  explicit MaskPicture(const ShapeMask& mask, const engine::Node* shownFrom = nullptr);
  ~MaskPicture();
  MaskPicture(const MaskPicture&) = delete;
  MaskPicture& operator=(const MaskPicture&) = delete;

  // Does the next part of the work; true once the picture is made (none when
  // the mask has no size).
  bool step();
  // Every step left.
  void finish() {
    while (!step()) {
    }
  }
  // The picture, once, with every step left done first; none when the mask
  // has no size. Until then it is kept as a byte a pixel over the ink's box.
  std::shared_ptr<engine::Texture> takePicture();
  // Whether MASK is the mask it was made for, at the same size, with its
  // images where they were, and as shown, then.
  bool fits(const ShapeMask& mask) const;

 private:
  class InkGrid;
  struct Box {
    int left, bottom, right, top;  // right and top exclusive
    bool empty() const { return right <= left || top <= bottom; }
  };
  // The cells of each piece of ink but the largest (the letter's body), in
  // the box's coordinates, with the box of each, widened within the box.
  struct SmallPieces {
    std::vector<std::vector<int>> cells;
    std::vector<Box> around;
  };
  enum class Stage { Grid, Pieces, Columns, Rows, Small, Open, Done };

  static SmallPieces smallPieces(const InkGrid& grid, const Box& box, int margin);

  void drawGrid();
  void findPieces();
  void startDistances();
  void rows();
  void mergeSmallPieces();
  void openShape();
  bool counts(const engine::Image& image) const;
  // Where NODE lies seen from the mask's parent, when every image lies under
  // that too (the world otherwise), so that an exercise worked out off screen
  // gives the same picture bit for bit once it is shown.
  engine::Mat4 placed(const engine::Node& node) const;

  const ShapeMask& mask_;
  const engine::Node* shownFrom_;
  const engine::Node* reference_ = nullptr;
  engine::RectTransform::Rect area_;
  engine::Mat4 coverWorld_;
  // Each image's place and whether it counted, as the grid was drawn.
  std::vector<engine::Mat4> shapesPlaced_;
  std::vector<bool> shapesCounted_;
  int width_ = 0, height_ = 0;
  Stage stage_ = Stage::Grid;
  std::unique_ptr<InkGrid> grid_;
  Box box_{0, 0, 0, 0};  // the ink with room for the widened outline
  SmallPieces small_;
  // The two smallest squared distances from each cell of the box to a piece
  // of ink, each to a different piece (kFar where there is none so near).
  // The second is kept only over NEAR_ (in the box's cells), the small
  // pieces' reach, the one place where it is ever less than kFar, and in 16
  // bits: squared distances are whole numbers, and one of kSecondFar or more
  // (256 pixels) is as good as kFar, a seam being a few pixels wide.
  std::vector<float> first_;
  std::vector<uint16_t> second_;
  Box near_{0, 0, 0, 0};
  static constexpr uint16_t kSecondFar = 0xFFFF;
  uint16_t& secondAt(int x, int y) {
    return second_[static_cast<size_t>(y - near_.bottom) * (near_.right - near_.left) +
                   (x - near_.left)];
  }
  float second(int x, int y) {
    const uint16_t kept = secondAt(x, y);
    return kept == kSecondFar ? DistanceTransform::kFar : static_cast<float>(kept);
  }
  void setSecond(int x, int y, float squared) {
    secondAt(x, y) = squared < kSecondFar ? static_cast<uint16_t>(squared) : kSecondFar;
  }
  int rowsDone_ = 0;
  std::vector<uint8_t> coverage_;  // the picture's alpha over the box, row by row
};
