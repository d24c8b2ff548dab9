/*
 * Pictures go out to PNG files and back in, to pin down the loader's row order, its conversion to
 * four RGBA bytes a pixel, and its errors. Textures hold the bottom row first while PNG files hold
 * the top row first, so loading and saving must both flip. Files in other layouts are written
 * straight through libpng by writePng, so they do not depend on the loader's own save. Failures
 * are expected as ImageError with the path in quotes.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "engine/gfx/PngLoader.h"
#include "support/core/Program.h"
#include "support/gfx/PngPixels.h"

using namespace engine;

namespace {

// A file as another program would write it: PIXELS top row first, in FORMAT.
bool writePng(const std::string& path, png_uint_32 width, png_uint_32 height, png_uint_32 format,
              const std::vector<uint8_t>& pixels, const std::vector<uint8_t>& colormap = {}) {
  // libpng's simplified API wants the struct zeroed and its version set before use.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = width;
  png.height = height;
  png.format = format;
  // The palette has four bytes an entry, so the 8 bytes of the palette case make 2 entries;
  // without a palette this is 0.
  png.colormap_entries = static_cast<png_uint_32>(colormap.size() / 4);
  // The row stride of 0 lets libpng take rows as tightly packed, and a nonzero result means
  // success.
  return png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0,
                                 colormap.empty() ? nullptr : colormap.data()) != 0;
}

TEST(PngLoaderTest, SavedPictureLoadsBackTheSameAndUprightInTheFile) {
  Texture texture(3, 2, Color::clear());
  texture.setPixels({{1, 0, 0, 1},
                     {0, 1, 0, 1},
                     {0, 0, 1, 1},  // bottom row
                     {1, 1, 1, 1},
                     {0, 0, 0, 1},
                     {1, 1, 0, 0.4f}});  // top row
  testing_support::TempDir folder;
  const std::string path = (folder.path() / "round.png").string();
  PngLoader::save(texture, path);

  auto loaded = PngLoader::loadTexture(path);
  ASSERT_EQ(loaded->width(), 3);
  ASSERT_EQ(loaded->height(), 2);
  // 3 x 2 pixels of 4 bytes make the 24 bytes compared.
  EXPECT_EQ(std::vector<uint8_t>(loaded->bytes(), loaded->bytes() + 24),
            std::vector<uint8_t>(texture.bytes(), texture.bytes() + 24));

  // The file's first row is the picture's top.
  const gfx_testing::PngPixels file(path);
  ASSERT_TRUE(file);
  // The top row starts with white and the bottom row with red, so a green of 255 tells an upright
  // file from a flipped one.
  EXPECT_EQ(file.at(0, 0)[0], 255);
  EXPECT_EQ(file.at(0, 0)[1], 255);

  auto sprite = PngLoader::loadSprite(path);
  // The sprite is named after the file, without folder or extension.
  EXPECT_EQ(sprite->name(), "round");
  EXPECT_EQ(sprite->rect().width, 3);
}

TEST(PngLoaderTest, EveryPixelLayoutLoadsAsRgbaBottomRowFirst) {
  struct Case {
    const char* name;
    png_uint_32 format;
    std::vector<uint8_t> file;  // one column, top row first
    std::vector<uint8_t> colormap;
    std::vector<uint8_t> loaded;  // bottom row first
  };
  // In greyAlpha the top pixel is grey 200 with alpha 100, so it comes second once loaded, as 200,
  // 200, 200, 100. In palette the top pixel is index 1, the clear entry, and the bottom one index
  // 0, so the loaded bytes happen to equal the palette. Layouts without alpha load with 255.
  const Case cases[] = {
      {"grey", PNG_FORMAT_GRAY, {200, 10}, {}, {10, 10, 10, 255, 200, 200, 200, 255}},
      {"greyAlpha", PNG_FORMAT_GA, {200, 100, 10, 50}, {}, {10, 10, 10, 50, 200, 200, 200, 100}},
      {"rgb", PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6}, {}, {4, 5, 6, 255, 1, 2, 3, 255}},
      {"palette",
       PNG_FORMAT_RGBA_COLORMAP,
       {1, 0},
       {9, 8, 7, 255, 0, 0, 0, 0},
       {9, 8, 7, 255, 0, 0, 0, 0}},
  };
  testing_support::TempDir folder;
  for (const Case& c : cases) {
    const std::string path = (folder.path() / (std::string(c.name) + ".png")).string();
    ASSERT_TRUE(writePng(path, 1, 2, c.format, c.file, c.colormap)) << c.name;
    const auto loaded = PngLoader::loadTexture(path);
    ASSERT_EQ(loaded->width(), 1) << c.name;
    ASSERT_EQ(loaded->height(), 2) << c.name;
    EXPECT_EQ(std::vector<uint8_t>(loaded->bytes(), loaded->bytes() + 8), c.loaded) << c.name;
  }
}

TEST(PngLoaderTest, UnreadablePicturesAreErrorsNamingTheFile) {
  testing_support::TempDir folder;
  const std::string missing = (folder.path() / "missing.png").string();
  const std::string notPng = folder.file("text.png", "not a picture").string();
  const std::string cut = (folder.path() / "cut.png").string();
  PngLoader::save(Texture(64, 64, Color::clear()), cut);
  // Half of a valid file keeps a good start, so the error has to come from the data running out.
  std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
  // A small file whose header claims more memory than a picture may take.
  const std::string wide = (folder.path() / "wide.png").string();
  ASSERT_TRUE(writePng(wide, 16385, 1, PNG_FORMAT_GRAY, std::vector<uint8_t>(16385)));
  for (const std::string& path : {missing, notPng, cut, wide}) {
    // The message is checked too, so the exception is caught by hand; another exception type would
    // escape and fail the test.
    try {
      PngLoader::loadTexture(path);
      // ADD_FAILURE does not leave the test, so the remaining paths are still tried.
      ADD_FAILURE() << path << " loaded";
    } catch (const ImageError& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
    }
  }
}

TEST(PngLoaderTest, UnwritablePathIsAnErrorNamingTheFile) {
  testing_support::TempDir folder;
  // The parent folder does not exist, so the file cannot be created.
  const std::string path = (folder.path() / "no-such-folder" / "out.png").string();
  try {
    PngLoader::save(Texture(2, 2), path);
    ADD_FAILURE() << path << " written";
  } catch (const ImageError& e) {
    EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
  }
}

}  // namespace
