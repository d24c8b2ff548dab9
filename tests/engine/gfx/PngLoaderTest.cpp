#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <SDL2/SDL_image.h>

#include "engine/gfx/PngLoader.h"
#include "engine/gfx/SdlHandles.h"

using namespace engine;

namespace {

std::filesystem::path tempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("hijaiyah-png-" + name);
}

TEST(PngLoaderTest, SavedPictureLoadsBackTheSameAndUprightInTheFile) {
  Texture texture(3, 2, Color::clear());
  texture.setPixels({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},          // bottom row
                     {1, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 0, 0.4f}});  // top row
  const std::string path = tempFile("round.png").string();
  PngLoader::save(texture, path);

  auto loaded = PngLoader::loadTexture(path);
  ASSERT_EQ(loaded->width(), 3);
  ASSERT_EQ(loaded->height(), 2);
  EXPECT_EQ(std::vector<uint8_t>(loaded->bytes(), loaded->bytes() + 24),
            std::vector<uint8_t>(texture.bytes(), texture.bytes() + 24));

  // The file's first row is the picture's top.
  SurfacePtr file(IMG_Load(path.c_str()));
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(file.get(), SDL_PIXELFORMAT_RGBA32, 0));
  const auto* top = static_cast<const uint8_t*>(rgba->pixels);
  EXPECT_EQ(top[0], 255);
  EXPECT_EQ(top[1], 255);

  auto sprite = PngLoader::loadSprite(path);
  EXPECT_EQ(sprite->name(), "hijaiyah-png-round");
  EXPECT_EQ(sprite->rect().width, 3);
  std::filesystem::remove(path);
}

TEST(PngLoaderTest, UnreadablePicturesAreErrorsNamingTheFile) {
  const std::string missing = tempFile("missing.png").string();
  const std::string notPng = tempFile("text.png").string();
  std::ofstream(notPng) << "not a picture";
  for (const std::string& path : {missing, notPng}) {
    try {
      PngLoader::loadTexture(path);
      ADD_FAILURE() << path << " loaded";
    } catch (const ImageError& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove(notPng);
}

}  // namespace
