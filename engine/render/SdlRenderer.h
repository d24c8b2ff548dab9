#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/CopyCache.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UiTree.h"

namespace engine {

class Image;
class RawImage;
class Runtime;
class Text;

// Draws the UI tree onto an SDL renderer, for the window and the offscreen
// target alike, in two steps. record() walks the runtime's draw list during
// the frame and keeps what to draw: each graphic as its rect's corners through
// the full transform, with canvas-group alpha; it needs no SDL renderer.
// paint() draws that onto the renderer, uploading textures whose version
// moved on: upright rectangles as filled rects and texture copies, and turned
// or skewed ones as two triangles. On SDL's software renderer the copies come
// ready-sized and tinted from a CopyCache, since its blits are fast only for
// plain copies. Engine screen coordinates have y up from the lower left; they
// turn into SDL's y-down pixels in paint() and only there.
class SdlRenderer {
 public:
  // RENDERER may come later, with setRenderer(): only painting needs it.
  explicit SdlRenderer(RendererPtr renderer = nullptr, FontLibrary& fonts = FontLibrary::shared());
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // The renderer to paint with; what was made for the one before goes with it.
  void setRenderer(RendererPtr renderer);
  bool hasRenderer() const { return renderer_ != nullptr; }

  void record(Runtime& runtime);
  // Clears and draws the last recording; the commands are flushed when it returns.
  void paint();
  // Whether the last recording would show anything the last paint() did not:
  // a window need not paint a frame that changes nothing.
  bool changedSincePaint() const;
  // Paints only what the last recording changed, on a renderer that keeps its
  // pixels from one frame to the next (software, onto a window's surface):
  // the items that differ from the last paint, as they were and as they are,
  // bound a rectangle, and everything over it is painted again, clipped to
  // it. Gives that rectangle in SDL's pixels, empty when nothing changed; all
  // of the frame after a change of size.
  SDL_Rect paintChanges();
  // The same for a picture too big to keep whole: the renderer's output holds
  // the rows from TOP of a picture FRAMEHEIGHT rows tall. beginPaint() comes
  // first, once for each recording painted.
  void paintStrip(int top, int frameHeight);
  void beginPaint() { copies_.dropUnused(); }
  // Off while painting a picture that is looked at once (a screenshot): the
  // copies made for it are not kept (see CopyCache::setKeeping).
  void keepCopies(bool keep) { copies_.setKeeping(keep); }
  // The surface the (software) renderer draws into, if there is one to reach:
  // big textures shown pixel for pixel (a canvas) are then copied from their
  // own bytes, without a second copy of them kept on the renderer. Such a
  // texture shows its bytes as they are when painted, apply() or not.
  void setDirectTarget(SDL_Surface* surface) { directTarget_ = surface; }
  // The pixel layout (SDL_PIXELFORMAT_*) a software renderer draws onto, its
  // window's surface: the copies it draws from are made to match (CopyCache).
  void setTargetFormat(uint32_t format) { copies_.setTargetFormat(format); }
  // The scene is being replaced: its recording goes, with its labels, the
  // copies made for them and the fonts they opened, before the next is built.
  void forgetScene();

  SDL_Renderer* sdl() const { return renderer_.get(); }
  const TextureCache& textures() const { return textures_; }
  const TextCache& texts() const { return texts_; }

  static constexpr Color kClearColor = Color::black();

 private:
  // The part of the texture shown, in SDL's convention (v down): as a fraction
  // of the texture for triangles, and in texels for copies.
  struct Source {
    float left = 0, bottom = 1, right = 1, top = 0;
    SDL_Rect texels{0, 0, 0, 0};  // empty: the whole texture
  };
  using Quad = std::array<Vec3, 4>;  // lower-left, upper-left, upper-right, lower-right
  struct Item {
    std::array<Vec2, 4> corners;
    std::shared_ptr<Texture> texture;   // an engine picture, or
    TextCache::Label* label = nullptr;  // a text label, or neither: plain colour
    Source source;
    SDL_Color color;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // or SDL_BLENDMODE_MOD for Graphic::Blend::Multiply
  };

  void recordGraphic(const UiTree::Item& item);
  void recordImage(const Image& image, const Mat4& world, Color color);
  void recordRawImage(const RawImage& image, const Mat4& world, Color color);
  void recordText(const Text& text, const UiTree::Item& item, Color color);
  void add(const Quad& quad, std::shared_ptr<Texture> texture, TextCache::Label* label,
           const Source& source, Color color);
  // The blend of the graphic being recorded.
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  // Where a strip lies in the picture, and how screen units map onto it.
  struct Strip {
    Vec2 scale;
    float frameHeight;
    int top, rows, columns;
  };
  void paintItem(const Item& item, const Strip& strip);
  void fill(const SDL_Rect& target, const Item& item, const Strip& strip);
  void copy(const Item& item, SDL_Rect target, const Strip& strip);
  // TARGET, or, when it is a pixel or two off the picture's own size (a
  // canvas of 898 units shown 899 pixels wide on a screen a little wider than
  // the reference), the picture's size at its middle: the difference does not
  // show, and a software renderer then copies the picture as it is instead
  // of scaling it into a new copy, on every frame where it changes.
  static SDL_Rect atOwnSize(const SDL_Rect& target, const SDL_Rect& texels);
  void blitDirect(const Texture& texture, const SDL_Rect& texels, const SDL_Rect& target,
                  SDL_BlendMode blend, int rows);
  // What an item showed, to tell a frame that changes nothing.
  struct Shown {
    std::array<Vec2, 4> corners;
    const void* picture;  // the texture or the label
    uint64_t version;
    std::array<int, 4> texels;
    uint32_t color;
    SDL_BlendMode blend;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  void shownBy(std::vector<Shown>& shown) const;
  // The pixels (SDL's, y down) the items of SHOWN that differ from PAINTED
  // cover, as they were and as they are.
  SDL_Rect changedArea(const std::vector<Shown>& shown, const std::vector<Shown>& painted,
                       Vec2 scale, int height) const;
  // True when the first of ITEMS is an opaque colour over the whole screen.
  bool coversScreen(const std::vector<Item>& items) const;
  // The item's blend; a picture laid over normally that hides all below needs none.
  static SDL_BlendMode blendOf(const Item& item, bool opaque);
  // A turned or skewed item, cut to the strip (PolygonClip), and on a software
  // renderer into parts its triangle filler takes safely.
  void triangles(const Item& item, const SDL_FPoint (&points)[4], const Strip& strip);
  // The item's own texture and whether all of it is opaque; nullptr for a plain colour.
  SDL_Texture* baseTexture(const Item& item, bool* opaque);
  // The label at TARGET's size with TINT multiplied in, for a software renderer:
  // all of it, or the piece PART of it.
  CopyCache::Copy preparedLabel(const TextCache::Label& label, const SDL_Rect& target,
                                const SDL_Rect& part, SDL_Color tint);

  RendererPtr renderer_;  // first: outlives the textures below
  bool software_ = false;
  FontLibrary& fonts_;
  TextureCache textures_;
  TextCache texts_;
  CopyCache copies_;
  std::vector<Item> items_;
  std::vector<SDL_Vertex> parts_;  // triangles() reuses them, frame after frame
  std::vector<int> partIndices_;
  std::vector<Shown> painted_;  // what the last paint() showed
  mutable std::vector<Shown> recorded_;
  Vec2 paintedSize_{-1, -1};
  Vec2 paintedScreen_{-1, -1};
  std::optional<SDL_Rect> clip_;  // while paintChanges() paints
  Vec2 screenSize_;
  SDL_Surface* directTarget_ = nullptr;
};

}  // namespace engine
