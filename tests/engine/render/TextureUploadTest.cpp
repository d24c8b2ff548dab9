#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/gfx/Texture.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// An 8 x 8 software target that shows what a cache uploaded.
struct Target {
  SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888)};
  RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};

  // The pixel at (x, y), counted from the lower left, after a plain copy of TEXTURE.
  uint32_t shown(TextureCache& cache, const std::shared_ptr<Texture>& texture, int x, int y) {
    SDL_Texture* uploaded = cache.get(*renderer, texture);
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer.get(), uploaded, nullptr, nullptr);
    SDL_RenderFlush(renderer.get());
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + (7 - y) * surface->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
  }
};

constexpr uint32_t kRedArgb = 0xFFFF0000u, kBlueArgb = 0xFF0000FFu;

TEST(TextureUploadTest, AnAppliedBlockIsAllThatUploadsAgain) {
  Target target;
  TextureCache cache;
  auto texture = std::make_shared<Texture>(8, 8, kRed);
  EXPECT_EQ(target.shown(cache, texture, 0, 0), kRedArgb);
  // Blue everywhere, but only the top-right corner applied: the rest keeps its upload.
  texture->fill(kBlue);
  texture->apply({6, 5, 2, 3});
  EXPECT_EQ(target.shown(cache, texture, 7, 7), kBlueArgb);
  EXPECT_EQ(target.shown(cache, texture, 6, 5), kBlueArgb);
  EXPECT_EQ(target.shown(cache, texture, 5, 7), kRedArgb);
  EXPECT_EQ(target.shown(cache, texture, 7, 4), kRedArgb);
  EXPECT_EQ(cache.uploads(), 2);
}

TEST(TextureUploadTest, ACacheBehindAnotherTakesTheWholePicture) {
  Target first, second;
  TextureCache firstCache, secondCache;
  auto texture = std::make_shared<Texture>(8, 8, kRed);
  EXPECT_EQ(second.shown(secondCache, texture, 0, 0), kRedArgb);
  texture->fill(kBlue);
  texture->apply({0, 0, 1, 1});
  texture->apply();
  EXPECT_EQ(first.shown(firstCache, texture, 4, 4), kBlueArgb);  // settles the changes
  texture->apply({0, 0, 1, 1});
  // The second cache last saw the texture before the first settled it.
  EXPECT_EQ(second.shown(secondCache, texture, 4, 4), kBlueArgb);
}

// Seven pixels: four packed together and three one by one, a translucent
// one in either part telling the picture is not opaque.
TEST(TextureUploadTest, PixelsPackToArgbAndTellWhetherAllAreOpaque) {
  const uint8_t rgba[7 * 4] = {1,  2,   3,  255, 4,  5,   6,  255, 7,  8,   9,  255, 10, 11,
                               12, 255, 13, 14,  15, 255, 16, 17,  18, 255, 19, 20,  21, 255};
  uint32_t argb[7];
  EXPECT_EQ(TextureCache::toArgb(rgba, argb, 7) & 0xFF000000u, 0xFF000000u);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(argb[i], 0xFF000000u | uint32_t(3 * i + 1) << 16 | uint32_t(3 * i + 2) << 8 |
                           uint32_t(3 * i + 3))
        << "pixel " << i;
  for (const int translucent : {1, 6}) {
    uint8_t some[7 * 4];
    std::copy(std::begin(rgba), std::end(rgba), some);
    some[translucent * 4 + 3] = 254;
    EXPECT_NE(TextureCache::toArgb(some, argb, 7) & 0xFF000000u, 0xFF000000u) << translucent;
    EXPECT_EQ(argb[translucent] >> 24, 254u);
  }
}

}  // namespace
