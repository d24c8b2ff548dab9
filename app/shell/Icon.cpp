/*
 * Builds each icon as an IconShape in the unit square, y up, by joining, cutting and intersecting
 * simple shapes. shape picks the builder for a kind, and sprite wraps the result in a sprite whose
 * texture comes from a callback. Two static maps, both keyed by kind and size, save work: one
 * finds a sprite still in use, the other keeps the drawn pixels after the sprite is gone. A new
 * kind needs a case in both shape and name.
 */
#include "app/shell/Icon.h"

#include <map>
#include <string>
#include <utility>

#include "app/shell/IconShape.h"
#include "app/writing/CanvasSnapshot.h"
#include "engine/gfx/Sprite.h"

namespace {

using engine::Vec2;
using S = IconShape;

// An open book, its pages lined with text.
S book() {
  S pages = S::polygon({{0.05f, 0.22f}, {0.47f, 0.14f}, {0.47f, 0.78f}, {0.05f, 0.86f}}) |
            S::polygon({{0.53f, 0.14f}, {0.95f, 0.22f}, {0.95f, 0.86f}, {0.53f, 0.78f}});
  // The lines fall 0.05 towards the spine, as the bottom edges of the pages roughly do: for y =
  // 0.66 the left one runs from (0.13, 0.66) to (0.39, 0.61), and the right one mirrors it.
  for (float y : {0.66f, 0.52f, 0.38f}) {
    pages = pages - S::line({0.13f, y}, {0.39f, y - 0.05f}, 0.022f) -
            S::line({0.61f, y - 0.05f}, {0.87f, y}, 0.022f);
  }
  return pages;
}

// A pencil writing down to the left.
S pencil() {
  // Drawn lying down with its tip at the right, which keeps the coordinates simple. The gaps at x
  // 0.15 to 0.19 and 0.73 to 0.77 set the end piece and the tip off from the shaft.
  const S lying = S::box({0.02f, 0.39f}, {0.15f, 0.61f}, 0.04f) |
                  S::box({0.19f, 0.39f}, {0.73f, 0.61f}) |
                  S::polygon({{0.77f, 0.39f}, {1.0f, 0.5f}, {0.77f, 0.61f}});
  // A tip pointing right is at 0 degrees, so 225 anticlockwise brings it to the lower left.
  return lying.rotated(225);
}

// A sheet with lines of writing in front of another one.
S sheets() {
  const S front = S::box({0.36f, 0.06f}, {0.88f, 0.72f}, 0.05f);
  const S back =
      S::box({0.12f, 0.30f}, {0.64f, 0.94f}, 0.05f) - S::box({0.19f, 0.37f}, {0.57f, 0.87f}, 0.02f);
  S sheet = front;
  for (float y : {0.54f, 0.40f, 0.26f}) sheet = sheet - S::line({0.46f, y}, {0.78f, y}, 0.025f);
  // The box cut from the back sheet is the front sheet grown by 0.06 on every side (0.36 - 0.06 =
  // 0.30, 0.72 + 0.06 = 0.78), which leaves a clear rim between two sheets of the same white. The
  // front sheet has to be added after the cut, or it would be cut away too.
  return (back - S::box({0.30f, 0.0f}, {0.94f, 0.78f}, 0.08f)) | sheet;
}

// A door frame with an arrow walking out of it.
S door() {
  // The second box hollows the frame; the third opens its right post from y 0.34 to 0.66, so that
  // the arrow's shaft, 0.445 to 0.555, passes through without touching it.
  const S frame = S::box({0.08f, 0.06f}, {0.58f, 0.94f}, 0.04f) -
                  S::box({0.16f, 0.14f}, {0.50f, 0.86f}) - S::box({0.46f, 0.34f}, {0.62f, 0.66f});
  const S arrow = S::line({0.32f, 0.5f}, {0.78f, 0.5f}, 0.055f) |
                  S::polygon({{0.70f, 0.68f}, {0.97f, 0.5f}, {0.70f, 0.32f}});
  return frame | arrow;
}

S home() {
  const S roof = S::polygon({{0.04f, 0.50f}, {0.5f, 0.94f}, {0.96f, 0.50f}});
  const S walls = S::box({0.17f, 0.06f}, {0.83f, 0.56f});
  // The doorway starts at y 0, below the walls' foot at 0.06, so its rounded lower corners (radius
  // 0.04) fall outside the walls and the opening meets the ground square.
  return (roof | walls) - S::box({0.40f, 0.0f}, {0.60f, 0.34f}, 0.04f);
}

S grid() {
  S cells = S::nothing();
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      // Cells start at 0.04, 0.37 and 0.70 and are 0.26 wide, so the gaps are 0.07 and the last
      // cell ends at 0.96, the same margin as at the start.
      const Vec2 min{0.04f + column * 0.33f, 0.04f + row * 0.33f};
      cells = cells | S::box(min, {min.x + 0.26f, min.y + 0.26f}, 0.05f);
    }
  return cells;
}

// A loudspeaker, its cone opening to the right, and two arcs of sound.
S speaker() {
  const S body = S::box({0.10f, 0.38f}, {0.30f, 0.62f}) |
                 S::polygon({{0.28f, 0.38f}, {0.52f, 0.14f}, {0.52f, 0.86f}, {0.28f, 0.62f}});
  // The arcs span 50 degrees either side of the axis.
  const S wedge = S::polygon({{0.5f, 0.5f}, {1.5f, 0.5f - 1.1918f}, {1.5f, 0.5f + 1.1918f}});
  // The wedge's far side is at x 1.5, well past the outer radius of 0.39, so only its two slanting
  // sides cut the rings.
  const S arcs =
      (S::ring({0.5f, 0.5f}, 0.17f, 0.24f) | S::ring({0.5f, 0.5f}, 0.32f, 0.39f)) & wedge;
  return body | arcs;
}

S lock() {
  // The upper half of a ring makes the bow. Its ends span x 0.25 to 0.34 and 0.66 to 0.75, exactly
  // the widths of the two legs, which run down to 0.44 and so overlap the body, whose top is at
  // 0.50.
  const S shackle = (S::ring({0.5f, 0.58f}, 0.16f, 0.25f) & S::box({0, 0.58f}, {1, 1})) |
                    S::box({0.25f, 0.44f}, {0.34f, 0.58f}) | S::box({0.66f, 0.44f}, {0.75f, 0.58f});
  const S body = S::box({0.14f, 0.04f}, {0.86f, 0.50f}, 0.07f);
  const S keyhole = S::disc({0.5f, 0.31f}, 0.07f) | S::box({0.465f, 0.13f}, {0.535f, 0.31f});
  return shackle | (body - keyhole);
}

S star() { return S::star({0.5f, 0.52f}, 0.49f, 0.2f); }

// The star cut out has nearly the same proportions as the outer one (0.115 / 0.28 against 0.2 /
// 0.49), so the rim keeps an even look all round.
S starOutline() { return star() - S::star({0.5f, 0.52f}, 0.28f, 0.115f); }

// A round medal on two ribbons, a tick on its face.
S medal() {
  const S ribbons =
      S::polygon({{0.26f, 0.42f}, {0.46f, 0.42f}, {0.38f, 0.02f}, {0.30f, 0.10f}, {0.20f, 0.06f}}) |
      S::polygon({{0.54f, 0.42f}, {0.74f, 0.42f}, {0.80f, 0.06f}, {0.70f, 0.10f}, {0.62f, 0.02f}});
  const S face = S::disc({0.5f, 0.60f}, 0.36f);
  const S tick = S::line({0.33f, 0.62f}, {0.45f, 0.49f}, 0.055f) |
                 S::line({0.45f, 0.49f}, {0.68f, 0.76f}, 0.055f);
  // Cutting a disc of 0.40 from the ribbons before adding the face of 0.36 leaves a clear ring
  // 0.04 wide between them.
  return (ribbons - S::disc({0.5f, 0.60f}, 0.40f)) | (face - tick);
}

S arrowRight() {
  return S::line({0.10f, 0.5f}, {0.62f, 0.5f}, 0.08f) |
         S::polygon({{0.52f, 0.82f}, {0.94f, 0.5f}, {0.52f, 0.18f}});
}

}  // namespace

IconShape Icon::shape(Kind kind) {
  switch (kind) {
    case Kind::Book: return book();
    case Kind::Pencil: return pencil();
    case Kind::Sheets: return sheets();
    case Kind::Door: return door();
    case Kind::Home: return home();
    case Kind::Grid: return grid();
    case Kind::Speaker: return speaker();
    case Kind::Lock: return lock();
    case Kind::Star: return star();
    case Kind::StarOutline: return starOutline();
    case Kind::Medal: return medal();
    case Kind::Dot: return S::disc({0.5f, 0.5f}, 0.26f);
    case Kind::ArrowLeft: return arrowRight().rotated(180);
    case Kind::ArrowRight: return arrowRight();
  }
  // Every kind has its case above, so only a value outside the enum gets here, and it yields an
  // empty picture.
  return S::nothing();
}

const char* Icon::name(Kind kind) {
  switch (kind) {
    case Kind::Book: return "book";
    case Kind::Pencil: return "pencil";
    case Kind::Sheets: return "sheets";
    case Kind::Door: return "door";
    case Kind::Home: return "home";
    case Kind::Grid: return "grid";
    case Kind::Speaker: return "speaker";
    case Kind::Lock: return "lock";
    case Kind::Star: return "star";
    case Kind::StarOutline: return "star outline";
    case Kind::Medal: return "medal";
    case Kind::Dot: return "dot";
    case Kind::ArrowLeft: return "arrow left";
    case Kind::ArrowRight: return "arrow right";
  }
  return "icon";
}

std::shared_ptr<engine::Sprite> Icon::sprite(Kind kind, int pixels) {
  // Shared while something shows it; a scene that goes takes its pictures with it.
  static std::map<std::pair<Kind, int>, std::weak_ptr<engine::Sprite>> made;
  // A miss leaves an empty entry behind, which lock reports as null; the reference stays valid and
  // is filled once the sprite exists.
  std::weak_ptr<engine::Sprite>& kept = made[{kind, pixels}];
  if (auto sprite = kept.lock()) return sprite;
  const std::string spriteName = std::string(name(kind)) + " icon";
  // The pixels drawn are kept too, as runs of equal pixels (a few kilobytes),
  // so that the next scene showing the icon builds without drawing it again.
  static std::map<std::pair<Kind, int>, CanvasSnapshot> drawn;
  // The callback takes its values by copy, because it can run after this call has returned.
  auto sprite = std::make_shared<engine::Sprite>(
      engine::Sprite::PixelRect{0, 0, pixels, pixels}, spriteName, [kind, pixels, spriteName] {
        CanvasSnapshot& pixelsDrawn = drawn[{kind, pixels}];
        std::shared_ptr<engine::Texture> texture;
        // Only the first drawing of a kind at this size samples the shape; later ones refill a
        // clear texture of the same size from the snapshot.
        if (pixelsDrawn.empty()) {
          texture = shape(kind).draw(pixels);
          pixelsDrawn.take(*texture);
        } else {
          texture = std::make_shared<engine::Texture>(pixels, pixels, engine::Color{1, 1, 1, 0});
          pixelsDrawn.restore(*texture);
          texture->apply();
        }
        texture->name = spriteName;
        return texture;
      });
  kept = sprite;
  return sprite;
}
