#include "engine/render/OffscreenRenderer.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

constexpr size_t kStripBytes = size_t{1} << 20;

// libpng reports an error with a long jump back to the setjmp of the call
// that failed. These three hold nothing that needs cleaning up, so the jump
// skips no destructor (and a browser build, whose exceptions are WebAssembly's,
// allows no setjmp in a function that has one).
bool pngStart(png_structp png, png_infop info, std::FILE* file, int width, int height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Screens are large flat colours: the fastest zlib level and one filter
  // write a shot several times faster for a file only a little larger.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  return true;
}

bool pngRow(png_structp png, const uint8_t* rgba) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_row(png, rgba);
  return true;
}

bool pngEnd(png_structp png) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, nullptr);
  return true;
}

// A PNG file written a row at a time, whole or not at all; its rows are RGBA
// bytes, top first.
class PngWriter {
 public:
  PngWriter(const std::string& path, int width, int height) : file_(path) {
    if (!file_.stream()) {
      error_ = file_.error();
      return;
    }
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onError, nullptr);
    info_ = png_ ? png_create_info_struct(png_) : nullptr;
    if (!info_) {
      error_ = "cannot start the PNG encoder";
      return;
    }
    pngStart(png_, info_, file_.stream(), width, height);
  }
  ~PngWriter() {
    if (png_) png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
  }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  bool writeRow(const uint8_t* rgba) { return ok() && pngRow(png_, rgba) && ok(); }
  bool finish() {
    if (!ok() || !pngEnd(png_)) return false;
    if (!file_.commit()) error_ = file_.error();
    return ok();
  }

 private:
  // Called by libpng, which then jumps back into the function that failed.
  static void onError(png_structp png, png_const_charp message) {
    auto* self = static_cast<PngWriter*>(png_get_error_ptr(png));
    self->error_ = message ? message : "the PNG encoder failed";
    png_longjmp(png, 1);
  }

  AtomicFile file_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  std::string error_;
};

Color colorOf(uint32_t argb) {
  return {Texture::toFloat(static_cast<uint8_t>(argb >> 16)),
          Texture::toFloat(static_cast<uint8_t>(argb >> 8)),
          Texture::toFloat(static_cast<uint8_t>(argb)),
          Texture::toFloat(static_cast<uint8_t>(argb >> 24))};
}

}  // namespace

OffscreenRenderer::OffscreenRenderer(int width, int height, FontLibrary& fonts)
    : width_(width), height_(height), drawer_(std::make_unique<SdlRenderer>(nullptr, fonts)) {}

int OffscreenRenderer::stripRows() const {
  const size_t rowBytes = static_cast<size_t>(std::max(1, width_)) * 4;
  return static_cast<int>(std::clamp<size_t>(kStripBytes / rowBytes, 1, std::max(1, height_)));
}

void OffscreenRenderer::makeTarget() {
  if (strip_) return;
  // ARGB8888: the order SDL's software blits are quickest with.
  SurfacePtr strip(
      SDL_CreateRGBSurfaceWithFormat(0, width_, stripRows(), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!strip)
    throw std::runtime_error("cannot make a " + std::to_string(width_) + " x " +
                             std::to_string(stripRows()) + " offscreen picture: " + SDL_GetError());
  RendererPtr renderer(SDL_CreateSoftwareRenderer(strip.get()));
  if (!renderer)
    throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
  strip_ = std::move(strip);
  drawer_->setRenderer(std::move(renderer));
  drawer_->setDirectTarget(strip_.get());
}

void OffscreenRenderer::onFrame(Runtime& runtime) {
  if (runtime.screenWidth() != width_ || runtime.screenHeight() != height_) {
    // A new size needs a new strip, made at the next paint.
    drawer_->setDirectTarget(nullptr);
    drawer_->setRenderer(nullptr);
    strip_.reset();
    width_ = runtime.screenWidth();
    height_ = runtime.screenHeight();
  }
  drawer_->record(runtime);
  recorded_ = true;
  paintBegun_ = false;
  paintedTop_ = -1;
}

void OffscreenRenderer::onSceneUnload(Runtime&) {
  drawer_->forgetScene();
  paintedTop_ = -1;
}

void OffscreenRenderer::paintStripOf(int row) {
  const int rows = stripRows();
  const int top = std::clamp(row, 0, std::max(0, height_ - 1)) / rows * rows;
  if (top == paintedTop_ && strip_) return;
  makeTarget();
  if (!paintBegun_) drawer_->beginPaint();
  paintBegun_ = true;
  drawer_->paintStrip(top, height_);
  paintedTop_ = top;
}

void OffscreenRenderer::paint() {
  for (int top = 0; top < height_; top += stripRows()) paintStripOf(top);
}

bool OffscreenRenderer::saveScreenshot(const std::string& path, std::string& error) {
  if (!recorded_) {
    error = "no frame has been drawn yet";
    return false;
  }
  PngWriter png(path, width_, height_);
  std::vector<uint8_t> rgba(static_cast<size_t>(width_) * 4);
  // Painted for this file alone: the copies made for it go as soon as they are drawn.
  drawer_->keepCopies(false);
  struct KeepAfter {
    SdlRenderer& drawer;
    ~KeepAfter() { drawer.keepCopies(true); }
  } keepAfter{*drawer_};
  try {
    for (int row = 0; row < height_ && png.ok(); ++row) {
      paintStripOf(row);
      const auto* argb =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(strip_->pixels) +
                                            static_cast<size_t>(row - paintedTop_) * strip_->pitch);
      for (int x = 0; x < width_; ++x) {
        const uint32_t p = argb[x];
        uint8_t* out = &rgba[static_cast<size_t>(x) * 4];
        out[0] = static_cast<uint8_t>(p >> 16);
        out[1] = static_cast<uint8_t>(p >> 8);
        out[2] = static_cast<uint8_t>(p);
        out[3] = static_cast<uint8_t>(p >> 24);
      }
      png.writeRow(rgba.data());
    }
  } catch (const std::runtime_error& e) {
    error = e.what();
    return false;
  }
  if (!png.finish()) {
    error = png.error();
    return false;
  }
  return true;
}

Color OffscreenRenderer::pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const int row = height_ - 1 - y;  // SDL counts rows from the top
  paintStripOf(row);
  uint32_t p;
  std::memcpy(&p,
              static_cast<const uint8_t*>(strip_->pixels) +
                  static_cast<size_t>(row - paintedTop_) * strip_->pitch + x * 4,
              sizeof p);
  return colorOf(p);
}

}  // namespace engine
