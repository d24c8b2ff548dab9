// Screens far larger than a phone's: what SDL's software renderer cannot take
// whole is handed to it in parts that meet without a seam.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/CopyCache.h"
#include "engine/render/PolygonClip.h"
#include "engine/ui/RawImage.h"
#include "support/render/OffscreenFixture.h"

using namespace engine;
using namespace gfx_testing;

namespace {

double areaOf(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c) {
  return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// A square of SIDE pixels about CENTRE, turned by DEGREES.
std::array<SDL_Vertex, 4> turnedSquare(SDL_FPoint centre, float side, float degrees) {
  const float c = std::cos(degrees * 3.14159265f / 180) * side / 2;
  const float s = std::sin(degrees * 3.14159265f / 180) * side / 2;
  const SDL_Color white{255, 255, 255, 255};
  return {SDL_Vertex{{centre.x - c + s, centre.y - s - c}, white, {0, 0}},
          SDL_Vertex{{centre.x + c + s, centre.y + s - c}, white, {1, 0}},
          SDL_Vertex{{centre.x + c - s, centre.y + s + c}, white, {1, 1}},
          SDL_Vertex{{centre.x - c - s, centre.y - s + c}, white, {0, 1}}};
}

// The area of the triangles of POLYGON cut to AREA in cells of CELL (0: uncut);
// each triangle's area times TEXTURESIDE must stay within what SDL takes.
double cutArea(const std::array<SDL_Vertex, 4>& polygon, const SDL_FRect& area, float cell,
               int textureSide) {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  PolygonClip::cut(polygon, area, cell, vertices, indices);
  for (const SDL_Vertex& v : vertices) {
    EXPECT_TRUE(v.position.x >= area.x && v.position.x <= area.x + area.w) << v.position.x;
    EXPECT_TRUE(v.position.y >= area.y && v.position.y <= area.y + area.h) << v.position.y;
  }
  double covered = 0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const double a = areaOf(vertices[indices[i]].position, vertices[indices[i + 1]].position,
                            vertices[indices[i + 2]].position);
    if (cell > 0) {
      EXPECT_LE(a * textureSide, double(1 << 27));
    }
    covered += a;
  }
  return covered;
}

TEST(HugeScreenTest, PartsCoverThePolygonWithinTheAreaAndEachIsSafeForItsTexture) {
  struct Case {
    const char* what;
    SDL_FPoint centre;
    float side, degrees;
    int textureSide;
    double area;  // of the square within the area; negative: not worked out here
  };
  const Case cases[] = {
      {"inside", {4096, 43}, 60, 0.5f, 1024, 60.0 * 60},
      {"off the area", {-500, -500}, 100, 45, 16, 0},
      {"half above the top edge", {100, 0}, 100, 90, 64, 100.0 * 50},
      {"far larger than the area, with a big texture", {4000, -200}, 20000, 30, 8192, -1},
      {"a plain colour", {4096, 43}, 5000, 10, 1, -1},
  };
  const SDL_FRect area{0, 0, 8192, 87};  // a strip of an 8192-pixel-wide screen
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto square = turnedSquare(c.centre, c.side, c.degrees);
    const double uncut = cutArea(square, area, 0, c.textureSide);
    const double cut = cutArea(square, area, PolygonClip::cellFor(c.textureSide), c.textureSide);
    EXPECT_NEAR(cut, uncut, uncut * 1e-4 + 1e-3);
    if (c.area >= 0) {
      EXPECT_NEAR(uncut, c.area, c.area * 1e-4 + 1e-3);
    }
  }
}

TEST(HugeScreenTest, APictureTurnedOnAHugeScreenIsDrawnWholeWithoutASeam) {
  // A half-transparent tint shows a seam: drawn twice it is redder, missed it is black.
  // Its side times a strip of triangles is past what SDL takes whole.
  auto texture = std::make_shared<Texture>(2048, 1024, Color::white());
  texture->apply();
  OffscreenScene scene(
      [&](Scene&, Node& canvas) {
        Node& node = canvas.addChild("turned");
        node.rect().sizeDelta = {1280, 1280};  // 2000 pixels at this screen's scale of 1.5625
        node.rect().localEulerAngles = {0, 0, 30};
        RawImage& image = node.addComponent<RawImage>();
        image.texture = texture;
        image.color = {1, 0, 0, 0.5f};
      },
      3000, 3000, FontLibrary::shared());
  const Color expected = scene.pixel(1500, 1500);
  EXPECT_NEAR(expected.r, 0.5f, 0.02f);
  int checked = 0;
  for (int y = 600; y <= 2400; y += 9)
    for (int x = 600; x <= 2400; ++x) {
      if (std::hypot(x - 1500, y - 1500) > 950) continue;
      ASSERT_TRUE(isColor(scene.pixel(x, y), expected)) << x << ", " << y;
      ++checked;
    }
  EXPECT_GT(checked, 100000);
  EXPECT_TRUE(isColor(scene.pixel(100, 100), Color::black()));
}

TEST(HugeScreenTest, PiecesOfAScaledCopyAreThePiecesOfTheWhole) {
  SurfacePtr source(SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_ARGB8888));
  auto* pixels = static_cast<uint32_t*>(source->pixels);
  for (int i = 0; i < 37 * 23; ++i) pixels[i] = 0xFF000000u | (i * 2654435761u & 0xFFFFFFu);
  const int width = 500, height = 300;
  const SurfacePtr whole = CopyCache::scaledPart(*source, width, height, {0, 0, width, height});
  ASSERT_TRUE(whole);
  for (const SDL_Rect part : {SDL_Rect{0, 0, 250, 300}, SDL_Rect{250, 0, 250, 300},
                              SDL_Rect{17, 101, 33, 7}, SDL_Rect{499, 299, 1, 1}}) {
    const SurfacePtr piece = CopyCache::scaledPart(*source, width, height, part);
    ASSERT_TRUE(piece);
    for (int y = 0; y < part.h; ++y)
      for (int x = 0; x < part.w; ++x) {
        const auto at = [](const SDL_Surface& s, int px, int py) {
          return static_cast<const uint32_t*>(s.pixels)[py * s.pitch / 4 + px];
        };
        ASSERT_EQ(at(*piece, x, y), at(*whole, part.x + x, part.y + y)) << x << ", " << y;
      }
  }
}

}  // namespace
