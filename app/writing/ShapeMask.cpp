/*
 * Shows a MaskPicture's texture on the node's RawImage and answers which of its pixels are open.
 * prepare may run the work a step at a time before awake, which keeps it only if it still fits and
 * then finishes it; onDestroy hands the pixels to SparePixels. Until awake has set the texture, no
 * pixel counts as open.
 */
#include "app/writing/ShapeMask.h"

#include <vector>

#include "app/writing/MaskPicture.h"
#include "app/writing/SparePixels.h"
#include "engine/core/RectTransform.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

void ShapeMask::awake() {
  auto* raw = getComponent<engine::RawImage>();
  if (!raw) return;
  // A picture begun ahead is finished and shown if its images still lie where
  // they lay for it.
  if (!work || !work->fits(*this)) work = std::make_shared<MaskPicture>(*this);
  texture = work->takePicture();
  work.reset();
  if (texture) raw->texture = texture;
}

void ShapeMask::onDestroy() {
  // The RawImage lets go first, so it is not left holding a texture whose pixels have been
  // released.
  if (auto* raw = getComponent<engine::RawImage>(); raw && raw->texture == texture)
    raw->texture.reset();
  if (texture) SparePixels::keep(texture->release());
  texture.reset();
  work.reset();
}

bool ShapeMask::prepare(const engine::Node& shownFrom) {
  if (texture) return true;
  if (!work) work = std::make_shared<MaskPicture>(*this, &shownFrom);
  return work->step();
}

bool ShapeMask::open(int x, int y) const { return texture && texture->getPixel(x, y).a < 0.5f; }

std::vector<int> ShapeMask::openRegion(int x, int y) const {
  std::vector<int> region;
  if (!texture || x < 0 || y < 0 || x >= texture->width() || y >= texture->height()) return region;
  const int width = texture->width(), height = texture->height();
  const auto isOpen = [&](int px, int py) {
    // The same cut as open makes at 0.5: byte 127 is about 0.498 and open, 128 is about 0.502 and
    // closed.
    return texture->bytes()[(static_cast<size_t>(py) * width + px) * 4 + 3] < 128;
  };
  if (!isOpen(x, y)) return region;
  std::vector<uint8_t> seen(static_cast<size_t>(width) * height, 0);
  std::vector<int> pending{y * width + x};
  seen[static_cast<size_t>(pending.front())] = 1;
  while (!pending.empty()) {
    const int at = pending.back();
    pending.pop_back();
    region.push_back(at);
    const int px = at % width, py = at / width;
    const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
    for (const auto& [nx, ny] : next) {
      // Checked before indexing, as px + 1 at a row's end would land on the next row's first
      // pixel.
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      uint8_t& mark = seen[static_cast<size_t>(ny) * width + nx];
      if (mark || !isOpen(nx, ny)) continue;
      // Marked when pushed, not when popped, so a pixel with several open neighbours enters the
      // region once.
      mark = 1;
      pending.push_back(ny * width + nx);
    }
  }
  return region;
}

void ShapeMask::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("shapes", shapes);
  visitor.field("widen", widen);
  visitor.field("seam", seam);
  visitor.field("color", color);
}
