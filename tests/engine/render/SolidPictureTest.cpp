#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/RawImage.h"
#include "support/render/OffscreenFixture.h"

using namespace engine;
using namespace gfx_testing;

namespace {

struct Layer {
  std::string name;
  Color fill;
  int side;  // texels; the layer is 100 x 100 pixels on the screen
  Color tint = Color::white();
  Graphic::Blend blend = Graphic::Blend::Normal;
  float turn = 0;
  bool wholeScreen = false;  // then it is the screen's size, side aside
};

// Every pixel of a screen with LAYER over a striped ground; a picture told it
// is no longer one colour (its bytes taken to write) is drawn from its bytes.
std::vector<Color> screenWith(const Layer& layer, bool knownSolid) {
  OffscreenScene scene([&](Node& canvas) {
    addImage(canvas, "ground", {0.9f, 0.6f, 0.3f, 1}).rect().stretch();
    Image& stripe = addImage(canvas, "stripe", {0.1f, 0.5f, 0.2f, 1});
    stripe.rect().place({0.5f, 0.5f}, {0, 0}, {1080, 300});
    Node& node = canvas.addChild("layer");
    node.rect().place({0.5f, 0.5f}, {40, 20}, {500, 500});  // 100 x 100 at the fixture's 0.2
    if (layer.wholeScreen) node.rect().stretch();
    node.rect().localEulerAngles = {0, 0, layer.turn};
    auto texture = layer.wholeScreen
                       ? std::make_shared<Texture>(216, 384, layer.fill)
                       : std::make_shared<Texture>(layer.side, layer.side, layer.fill);
    if (!knownSolid) (void)texture->bytes();
    RawImage& raw = node.addComponent<RawImage>();
    raw.texture = texture;
    raw.color = layer.tint;
    raw.blend = layer.blend;
  });
  std::vector<Color> pixels;
  for (int y = 0; y < 384; ++y)
    for (int x = 0; x < 216; ++x) pixels.push_back(scene.pixel(x, y));
  return pixels;
}

// A picture of one colour is drawn as a fill, or not at all when clear, where
// that paints the same pixels; everywhere else it is drawn as any picture is.
TEST(SolidPictureTest, APictureOfOneColourPaintsWhatItsPixelsWould) {
  const Layer layers[] = {
      {"white at its own size", Color::white(), 100},
      {"a colour at its own size", {0.8f, 0.1f, 0.3f, 1}, 100},
      {"a colour over the whole screen",
       {0.8f, 0.1f, 0.3f, 1},
       0,
       Color::white(),
       Graphic::Blend::Normal,
       0,
       true},
      {"clear", {1, 1, 1, 0}, 100},
      {"clear and tinted", {1, 1, 1, 0}, 100, {0.5f, 1, 1, 0.5f}},
      {"clear and turned", {1, 1, 1, 0}, 100, Color::white(), Graphic::Blend::Normal, 30},
      {"clear, multiplied", {1, 1, 1, 0}, 100, Color::white(), Graphic::Blend::Multiply},
      {"opaque and tinted", {0.8f, 0.1f, 0.3f, 1}, 100, {0.5f, 0.5f, 0.5f, 1}},
      {"opaque and faded", {0.8f, 0.1f, 0.3f, 1}, 100, {1, 1, 1, 0.12f}},
      {"half clear", {0.8f, 0.1f, 0.3f, 0.5f}, 100},
      {"scaled up", {0.8f, 0.1f, 0.3f, 1}, 10},
      {"turned", {0.8f, 0.1f, 0.3f, 1}, 100, Color::white(), Graphic::Blend::Normal, 30},
      {"multiplied", {0.8f, 0.5f, 0.3f, 1}, 100, Color::white(), Graphic::Blend::Multiply},
  };
  for (const Layer& layer : layers) {
    const std::vector<Color> solid = screenWith(layer, true);
    const std::vector<Color> drawn = screenWith(layer, false);
    size_t differing = 0;
    for (size_t i = 0; i < solid.size(); ++i)
      differing += Texture::toBytes(solid[i]) != Texture::toBytes(drawn[i]);
    EXPECT_EQ(differing, 0u) << layer.name;
  }
}

}  // namespace
