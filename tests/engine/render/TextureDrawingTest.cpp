#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/ui/RawImage.h"
#include "support/render/OffscreenFixture.h"

using namespace engine;
using namespace gfx_testing;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};

// A 4 x 4 picture: red along the bottom half, blue and green quarters above.
// (SDL's software triangles sample 2 x 2 pictures unevenly; 4 x 4 is exact.)
std::shared_ptr<Texture> quadrants() {
  auto texture = std::make_shared<Texture>(4, 4, kRed);
  texture->setPixels(0, 2, 2, 2, {kBlue, kBlue, kBlue, kBlue});
  texture->setPixels(2, 2, 2, 2, {kGreen, kGreen, kGreen, kGreen});
  return texture;
}

TEST(TextureDrawingTest, SpritesAndRawImagesShowTexturesUpright) {
  auto texture = quadrants();
  OffscreenScene scene([&](Node& canvas) {
    Image& left = addImage(canvas, "sprite", Color::white());
    left.rect().anchorMin = {0, 0};
    left.rect().anchorMax = {0.5f, 1};
    left.rect().sizeDelta = {0, 0};
    left.sprite = Sprite::fromTexture(texture, "quadrants");
    Node& right = canvas.addChild("raw");
    right.rect().anchorMin = {0.5f, 0};
    right.rect().anchorMax = {1, 1};
    right.rect().sizeDelta = {0, 0};
    right.addComponent<RawImage>().texture = texture;
  });
  for (int offset : {0, 108}) {
    EXPECT_TRUE(isColor(scene.pixel(offset + 20, 40), kRed)) << offset;
    EXPECT_TRUE(isColor(scene.pixel(offset + 20, 340), kBlue)) << offset;
    EXPECT_TRUE(isColor(scene.pixel(offset + 88, 340), kGreen)) << offset;
  }
}

TEST(TextureDrawingTest, SpriteRectPicksItsPartAndColourTintsIt) {
  auto texture = quadrants();
  OffscreenScene scene([&](Node& canvas) {
    Image& corner = addImage(canvas, "corner", {1, 1, 1, 1});
    corner.rect().stretch();
    // The upper-right quarter only, tinted half dark.
    corner.sprite = std::make_shared<Sprite>(texture, Sprite::PixelRect{2, 2, 2, 2}, "green");
    corner.color = {0.5f, 0.5f, 0.5f, 1};
  });
  EXPECT_TRUE(isColor(scene.pixel(10, 10), {0, 0.5f, 0, 1}));
  EXPECT_TRUE(isColor(scene.pixel(200, 370), {0, 0.5f, 0, 1}));
}

TEST(TextureDrawingTest, ASpriteRectPastItsTextureDrawsOnlyWhatIsInside) {
  auto texture = quadrants();
  OffscreenScene scene([&](Node& canvas) {
    // Tinted, so the software renderer makes a tinted copy of the rect's texels.
    Image& past = addImage(canvas, "past", {0.5f, 0.5f, 0.5f, 1});
    past.rect().stretch();
    past.sprite = std::make_shared<Sprite>(texture, Sprite::PixelRect{2, 0, 64, 64}, "past");
    Image& outside = addImage(canvas, "outside", Color::white());
    outside.rect().place({0, 0}, {50, 50}, {100, 100});
    outside.sprite = std::make_shared<Sprite>(texture, Sprite::PixelRect{40, 40, 8, 8}, "outside");
  });
  EXPECT_TRUE(isColor(scene.pixel(200, 10), {0.5f, 0, 0, 1}));   // red, the right half
  EXPECT_TRUE(isColor(scene.pixel(200, 370), {0, 0.5f, 0, 1}));  // green above it
  EXPECT_TRUE(isColor(scene.pixel(10, 10), {0.5f, 0, 0, 1}));    // the other draws nothing
}

TEST(TextureDrawingTest, PreserveAspectFitsTheSpriteInsideItsRectByThePivot) {
  auto square = std::make_shared<Texture>(4, 4, kRed);
  struct Case {
    float pivotX;
    int firstColumn;  // the square is 100 pixels in a 200-pixel-wide rect
  };
  for (const Case& c : {Case{0.5f, 58}, Case{0, 8}, Case{1, 108}}) {
    OffscreenScene scene([&](Node& canvas) {
      Image& image = addImage(canvas, "picture", Color::white());
      image.rect().place({0.5f, 0.5f}, {0, 0}, {1000, 500});
      image.rect().pivot = {c.pivotX, 0.5f};
      image.rect().anchoredPosition = {(c.pivotX - 0.5f) * 1000, 0};
      image.sprite = Sprite::fromTexture(square, "square");
      image.preserveAspect = true;
    });
    int first = -1, count = 0;
    for (int x = 0; x < 216; ++x)
      if (isColor(scene.pixel(x, 192), kRed)) {
        if (first < 0) first = x;
        ++count;
      }
    EXPECT_NEAR(first, c.firstColumn, 1) << "pivot " << c.pivotX;
    EXPECT_NEAR(count, 100, 1) << "pivot " << c.pivotX;
  }
}

// Paints its texture a new colour several times in every frame.
class Repainter : public ComponentOf<Repainter> {
 public:
  std::shared_ptr<Texture> texture;
  bool painting = true;
  void update() override {
    if (!painting) return;
    for (int i = 0; i < 3; ++i) {
      texture->fill({static_cast<float>(i) / 2, 0, 0, 1});
      texture->apply();
    }
  }
};

TEST(TextureDrawingTest, DirtyTexturesUploadOncePerPaintedFrameAndCleanOnesNotAtAll) {
  auto texture = std::make_shared<Texture>(8, 8, kBlue);
  Repainter* painter = nullptr;
  OffscreenScene scene([&](Node& canvas) {
    Node& node = canvas.addChild("canvas");
    node.rect().stretch();
    node.addComponent<RawImage>().texture = texture;
    painter = &node.addComponent<Repainter>();
    painter->texture = texture;
  });
  const TextureCache& cache = scene.renderer->drawer().textures();
  auto uploadsOverFrames = [&](int frames, bool lookEachFrame) {
    const int before = cache.uploads();
    for (int i = 0; i < frames; ++i) {
      scene.player->step();
      if (lookEachFrame) scene.renderer->paint();
    }
    scene.renderer->paint();
    return cache.uploads() - before;
  };
  EXPECT_EQ(uploadsOverFrames(4, true), 4);
  EXPECT_EQ(texture->applyCount(), 15);               // three a frame, the first frame's included
  EXPECT_TRUE(isColor(scene.pixel(100, 100), kRed));  // the frame's last paint shows
  // Frames nobody looks at are not painted; the next look uploads once.
  EXPECT_EQ(uploadsOverFrames(4, false), 1);

  painter->painting = false;
  EXPECT_EQ(uploadsOverFrames(3, true), 0);
}

TEST(TextureDrawingTest, TexturesThatAreGoneLeaveTheCache) {
  Node* holder = nullptr;
  OffscreenScene scene([&](Node& canvas) {
    holder = &canvas.addChild("raw");
    holder->rect().stretch();
    holder->addComponent<RawImage>().texture = std::make_shared<Texture>(4, 4, kRed);
  });
  scene.renderer->paint();
  EXPECT_EQ(scene.renderer->drawer().textures().size(), 1u);
  destroy(*holder);
  scene.player->stepFrames(2);
  EXPECT_TRUE(isColor(scene.pixel(100, 100), Color::black()));
  EXPECT_EQ(scene.renderer->drawer().textures().size(), 0u);
}

// A multiplied picture keeps what lies under it where it is white and darkens
// it by its colour elsewhere, upright or turned (SDL blits the one and
// rasterises the other).
TEST(TextureDrawingTest, MultiplyDarkensWhatLiesUnderItByItsColour) {
  const Color grey{0.5f, 0.5f, 0.5f, 1};
  for (float turn : {0.0f, 30.0f}) {
    OffscreenScene scene([&](Node& canvas) {
      addImage(canvas, "under", {1, 0.5f, 1, 1}).rect().stretch();
      Node& node = canvas.addChild("paint");
      node.rect().place({0.5f, 0.5f}, {0, 0}, {1000, 1000});
      node.rect().localEulerAngles = {0, 0, turn};
      auto texture = std::make_shared<Texture>(4, 4, Color::white());
      texture->setPixels(0, 0, 4, 2, std::vector<Color>(8, grey));
      RawImage& raw = node.addComponent<RawImage>();
      raw.texture = texture;
      raw.blend = Graphic::Blend::Multiply;
    });
    EXPECT_TRUE(isColor(scene.pixel(108, 250), {1, 0.5f, 1, 1}, 3.0f / 255)) << turn;
    EXPECT_TRUE(isColor(scene.pixel(108, 130), {0.5f, 0.25f, 0.5f, 1}, 3.0f / 255)) << turn;
  }
}

}  // namespace
