#include <gtest/gtest.h>

#include "engine/gfx/PngLoader.h"
#include "support/OffscreenFixture.h"
#include "support/Program.h"

using namespace engine;

namespace {

TEST(PngLoaderTest, SavedPictureLoadsBackTheSameAndUprightInTheFile) {
  Texture texture(3, 2, Color::clear());
  texture.setPixels({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},          // bottom row
                     {1, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 0, 0.4f}});  // top row
  testing_support::TempDir folder;
  const std::string path = (folder.path() / "round.png").string();
  PngLoader::save(texture, path);

  auto loaded = PngLoader::loadTexture(path);
  ASSERT_EQ(loaded->width(), 3);
  ASSERT_EQ(loaded->height(), 2);
  EXPECT_EQ(std::vector<uint8_t>(loaded->bytes(), loaded->bytes() + 24),
            std::vector<uint8_t>(texture.bytes(), texture.bytes() + 24));

  // The file's first row is the picture's top.
  const gfx_testing::PngPixels file(path);
  ASSERT_TRUE(file);
  EXPECT_EQ(file.at(0, 0)[0], 255);
  EXPECT_EQ(file.at(0, 0)[1], 255);

  auto sprite = PngLoader::loadSprite(path);
  EXPECT_EQ(sprite->name(), "round");
  EXPECT_EQ(sprite->rect().width, 3);
}

TEST(PngLoaderTest, UnreadablePicturesAreErrorsNamingTheFile) {
  testing_support::TempDir folder;
  const std::string missing = (folder.path() / "missing.png").string();
  const std::string notPng = folder.file("text.png", "not a picture").string();
  for (const std::string& path : {missing, notPng}) {
    try {
      PngLoader::loadTexture(path);
      ADD_FAILURE() << path << " loaded";
    } catch (const ImageError& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
    }
  }
}

}  // namespace
