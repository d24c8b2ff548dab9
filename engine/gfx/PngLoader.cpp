#include "engine/gfx/PngLoader.h"

#include <png.h>

#include <filesystem>
#include <new>

#include "engine/core/Assets.h"
#include "engine/core/AtomicFile.h"

namespace engine {

namespace {

// A loaded picture takes width x height x 4 bytes at once; a header claiming
// more is refused rather than tried.
constexpr png_uint_32 kMaxSide = 16384;

// Frees libpng's state on every way out.
struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  std::string message() const { return image.message; }
};

// The texture keeps its bottom row first: a negative stride hands libpng the
// rows in that order.
png_int_32 bottomUpStride(const Texture& texture) { return -texture.width() * 4; }

}  // namespace

std::shared_ptr<Texture> PngLoader::loadTexture(const std::string& path) {
  const auto failed = [&path](const std::string& reason) {
    return ImageError("cannot read the picture \"" + path + "\": " + reason);
  };
  Assets::Bytes file;
  try {
    file = Assets::read(path);
  } catch (const AssetError& e) {
    throw failed(e.detail());
  }
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, file.data(), file.size()))
    throw failed(png.message());
  if (png.image.width > kMaxSide || png.image.height > kMaxSide)
    throw failed(std::to_string(png.image.width) + " x " + std::to_string(png.image.height) +
                 " pixels is too large (at most " + std::to_string(kMaxSide) + " a side)");
  png.image.format = PNG_FORMAT_RGBA;
  // 16-bit files without colour space data are read as sRGB, as 8-bit ones are.
  png.image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  std::shared_ptr<Texture> texture;
  try {
    texture = std::make_shared<Texture>(static_cast<int>(png.image.width),
                                        static_cast<int>(png.image.height), Color::clear());
  } catch (const std::bad_alloc&) {
    throw failed("out of memory");
  }
  if (!png_image_finish_read(&png.image, nullptr, texture->bytes(), bottomUpStride(*texture),
                             nullptr))
    throw failed(png.message());
  texture->name = std::filesystem::path(path).stem().string();
  return texture;
}

std::shared_ptr<Sprite> PngLoader::loadSprite(const std::string& path) {
  auto texture = loadTexture(path);
  const std::string name = texture->name;
  return Sprite::fromTexture(std::move(texture), name);
}

void PngLoader::save(const Texture& texture, const std::string& path) {
  std::string problem;
  if (!write(texture.bytes(), texture.width(), texture.height(), bottomUpStride(texture), path,
             problem))
    throw ImageError("cannot write the picture \"" + path + "\": " + problem);
}

bool PngLoader::write(const uint8_t* rgba, int width, int height, int rowBytes,
                      const std::string& path, std::string& problem) {
  PngImage png;
  png.image.width = static_cast<png_uint_32>(width);
  png.image.height = static_cast<png_uint_32>(height);
  png.image.format = PNG_FORMAT_RGBA;
  AtomicFile file(path);
  if (!file.stream()) {
    problem = file.error();
    return false;
  }
  if (!png_image_write_to_stdio(&png.image, file.stream(), 0, rgba, rowBytes, nullptr)) {
    problem = png.message();
    return false;
  }
  if (file.commit()) return true;
  problem = file.error();
  return false;
}

}  // namespace engine
