/*
 * Checks that repainting only the damaged rectangles leaves the same pixels as painting the whole
 * frame. A Target is painted once in full, the scene is changed and stepped, and record then works
 * out the damage against what was recorded before. That damage is painted onto the old pixels, and
 * a fresh Target painted in full serves as the reference. The order record, damage, paint matters,
 * as does stepping the driver before recording.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameDriver.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SurfaceHandle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "support/core/SceneFixture.h"
#include "support/ui/Images.h"

using namespace engine;
using gfx_testing::addImage;

namespace {

constexpr int kWidth = 216, kHeight = 384;

// SDL's software renderer onto a surface that keeps its pixels, red first as
// a browser's canvas keeps them: what a page's window draws onto.
struct Target {
  explicit Target(int width = kWidth, int height = kHeight)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XBGR8888)),
        drawer(RendererPtr(SDL_CreateSoftwareRenderer(surface.get()))) {
    // The format has to be the one the surface was created with, since the drawer is also handed
    // the surface itself to draw into.
    drawer.setTargetFormat(SDL_PIXELFORMAT_XBGR8888);
    drawer.setDirectTarget(surface.get());
  }
  // Declared before the drawer so that it is created first and destroyed last; the software
  // renderer draws into this surface and must not outlive it.
  SurfacePtr surface;
  SdlRenderer drawer;
  // Both targets must have the same size, as only this one's width and height bound the loops.
  // Each row is found through its own surface's pitch, which may be larger than 4 x width.
  bool samePixels(const Target& other) const {
    for (int y = 0; y < surface->h; ++y) {
      const auto* a = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
      const auto* b = static_cast<const uint8_t*>(other.surface->pixels) + y * other.surface->pitch;
      for (int x = 0; x < surface->w; ++x)
        if (std::memcmp(a + 4 * x, b + 4 * x, 3) != 0) return false;  // the fourth byte is unused
    }
    return true;
  }
};

// The raw pointers are borrowed from the scene built below and are usable only while its driver
// lives.
struct Parts {
  Image* board = nullptr;
  Image* mark = nullptr;
  Image* picture = nullptr;
  std::shared_ptr<Texture> canvasPixels;
};

// Paper over the whole screen, a board, a mark that moves about on it, a
// tinted picture and a big raw image (drawn straight from its bytes).
std::unique_ptr<FrameDriver> scene(Parts& parts) {
  engine::PlayerOptions options;
  options.screenWidth = kWidth;
  options.screenHeight = kHeight;
  return testing_support::driveScene(
      [&parts](Scene& scene) {
        Node& canvas = scene.createRoot("Canvas");
        canvas.addComponent<Canvas>();
        addImage(canvas, "paper", {1, 0.96f, 0.89f, 1}).rect().stretch();
        parts.board = &addImage(canvas, "board", Color::white());
        parts.board->rect().place({0.5f, 0.5f}, {0, 200}, {800, 600});
        // Added to the board's parent, so the mark is a sibling drawn over the board and does not
        // inherit its changes.
        parts.mark = &addImage(*parts.board->node().parent(), "mark", {0.8f, 0.3f, 0.4f, 1});
        parts.mark->rect().place({0.5f, 0.5f}, {-100, 300}, {120, 40});
        parts.canvasPixels = std::make_shared<Texture>(160, 120, Color{0.2f, 0.6f, 0.5f, 1});
        Node& raw = canvas.addChild("raw");
        // At the scale of 0.2, 800 x 600 units are 160 x 120 pixels, the texture's own size.
        raw.rect().place({0.5f, 0}, {0, 200}, {800, 600});
        raw.addComponent<RawImage>().texture = parts.canvasPixels;
        // Being see-through, the picture exposes a repaint that blends it over its own old pixels
        // instead of first redrawing the paper below.
        parts.picture = &addImage(canvas, "picture", {1, 1, 1, 0.7f});
        parts.picture->sprite = Sprite::fromTexture(
            std::make_shared<Texture>(8, 8, Color{0.1f, 0.2f, 0.9f, 1}), "blue");
        parts.picture->rect().place({0, 1}, {200, -200}, {300, 300});
      },
      options);
}

// What painting the damage leaves after each change is what painting the
// whole frame afresh shows; and it paints less than the whole frame.
TEST(PartialPaintTest, PaintingTheChangesShowsWhatAWholePaintShows) {
  struct Case {
    const char* name;
    std::function<void(Parts&)> change;
  };
  const Case cases[] = {
      {"a mark moves",
       [](Parts& p) {
         // The mark is 24 x 8 pixels and moves 12 right and 28 down, so the old and new places do
         // not overlap and both need painting.
         p.mark->rect().anchoredPosition = p.mark->rect().anchoredPosition + Vec2{60, -140};
       }},
      {"a mark grows",
       [](Parts& p) {
         p.mark->rect().localScale = {1.7f, 1.7f, 1};
       }},
      {"a board fades",
       [](Parts& p) {
         p.board->color = {0.9f, 0.9f, 0.7f, 1};
       }},
      {"a mark goes", [](Parts& p) { p.mark->node().setActive(false); }},
      {"a picture shrinks",
       [](Parts& p) {
         p.picture->rect().sizeDelta = {150, 90};
       }},
      {"a canvas is painted on",
       [](Parts& p) {
         p.canvasPixels->setPixel(40, 30, {0.9f, 0.1f, 0.1f, 1});
         p.canvasPixels->apply();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parts parts;
    auto driver = scene(parts);
    Target partial;
    // This first full paint is the baseline: it fills the surface that the partial paint later
    // relies on outside the damage.
    partial.drawer.record(driver->runtime());
    partial.drawer.paint();
    c.change(parts);
    driver->step();
    partial.drawer.record(driver->runtime());
    const std::vector<SDL_Rect> damage = partial.drawer.damage();
    int area = 0;
    for (const SDL_Rect& rect : damage) area += rect.w * rect.h;
    EXPECT_GT(area, 0);
    // The bound is strict, so damage that falls back to the whole screen fails even though its
    // pixels would match.
    EXPECT_LT(area, kWidth * kHeight);
    partial.drawer.paint(damage);
    Target whole;
    whole.drawer.record(driver->runtime());
    whole.drawer.paint();
    EXPECT_TRUE(partial.samePixels(whole));
  }
}

TEST(PartialPaintTest, AFrameThatChangesNothingPaintsNothing) {
  Parts parts;
  auto driver = scene(parts);
  Target target;
  target.drawer.record(driver->runtime());
  target.drawer.paint();
  driver->step();
  target.drawer.record(driver->runtime());
  EXPECT_TRUE(target.drawer.damage().empty());
}

// A big canvas shown at its own size is copied straight from its bytes; each
// stroke after is painted again, and only around itself.
TEST(PartialPaintTest, ACanvasCopiedFromItsBytesRepaintsEachStrokeAlone) {
  constexpr int kSide = 600;
  auto pixels = std::make_shared<Texture>(kSide, kSide, Color::white());
  engine::PlayerOptions options;
  options.screenWidth = 1080;
  options.screenHeight = 1920;
  auto driver = testing_support::driveScene(
      [&pixels](Scene& scene) {
        Node& canvas = scene.createRoot("Canvas");
        canvas.addComponent<Canvas>();
        addImage(canvas, "paper", {1, 0.96f, 0.89f, 1}).rect().stretch();
        Node& raw = canvas.addChild("raw");
        // The screen is 1080 wide, so the scale is 1 and the 600 texels fall on 600 pixels.
        raw.rect().place({0.5f, 0.5f}, {0, 0}, {kSide, kSide});
        raw.addComponent<RawImage>().texture = pixels;
      },
      options);
  Target partial(1080, 1920);
  partial.drawer.record(driver->runtime());
  partial.drawer.paint();
  // The same target is kept for both strokes, so the second comparison also shows that the first
  // stroke survived. Damage still reaching back to the first stroke would span 320 x 320 pixels
  // and break the area bound.
  for (const int stroke : {100, 400}) {
    SCOPED_TRACE(stroke);
    pixels->setPixels(stroke, stroke, 20, 20, std::vector<Color>(400, {0.1f, 0.2f, 0.7f, 1}));
    pixels->apply({stroke, stroke, 20, 20});
    driver->step();
    partial.drawer.record(driver->runtime());
    const std::vector<SDL_Rect> damage = partial.drawer.damage();
    int area = 0;
    for (const SDL_Rect& rect : damage) area += rect.w * rect.h;
    EXPECT_GT(area, 0);
    // A stroke covers 20 x 20 = 400 pixels; the limit of 1600 leaves room for a margin around it
    // but is far below the canvas's 360000.
    EXPECT_LT(area, 40 * 40);
    partial.drawer.paint(damage);
    Target whole(1080, 1920);
    whole.drawer.record(driver->runtime());
    whole.drawer.paint();
    EXPECT_TRUE(partial.samePixels(whole));
  }
}

}  // namespace
