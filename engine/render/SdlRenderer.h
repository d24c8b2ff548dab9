#pragma once

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/CopyCache.h"
#include "engine/render/PaintDamage.h"
#include "engine/render/PaintItem.h"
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
// plain copies; fills are SDL's own, which are quick. Engine screen coordinates have y up from the
// lower left; they turn into SDL's y-down pixels in paint() and only there.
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
  // Draws the last recording over the whole output; the commands are flushed
  // when it returns.
  void paint();
  // Where the output, as the last paint left it, differs from the last
  // recording: what changed since (an item's place or colour, a picture's
  // pixels, as far as Texture::changedSince tells), as a few rects of the
  // output's pixels; none when the recording would paint the same picture,
  // all of the output when there was no paint to go by.
  const std::vector<SDL_Rect>& damage();
  // What the last damage() found, for measuring.
  const std::vector<SDL_Rect>& lastDamage() const { return damage_.rects(); }
  // Draws the last recording within RECTS alone, over what the last paint
  // left, which it leaves as it was elsewhere: pixel for pixel what paint()
  // would draw there.
  void paint(const std::vector<SDL_Rect>& rects);
  // The next damage() is the whole output (the window lost its picture).
  void forgetPaint() {
    hasPainted_ = false;
    painted_.clear();
  }
  // The same for a picture too big to keep whole: the renderer's output holds
  // the rows from TOP of a picture FRAMEHEIGHT rows tall. beginPaint() comes
  // first, once for each recording painted.
  void paintStrip(int top, int frameHeight);
  void beginPaint() { copies_.dropUnused(); }
  // Off while painting a picture that is looked at once (a screenshot): the
  // copies made for it last only while its strips use them (see CopyCache::setKeeping).
  void keepCopies(bool keep) { copies_.setKeeping(keep); }
  // The surface the (software) renderer draws into, if there is one to reach:
  // big textures shown pixel for pixel (a canvas) are then copied from their
  // own bytes, without a second copy of them kept on the renderer. Such a
  // texture shows its bytes as they are when painted, apply() or not.
  void setDirectTarget(SDL_Surface* surface) { directTarget_ = surface; }
  // The pixel layout (SDL_PIXELFORMAT_*) a software renderer draws onto, its
  // window's surface: the copies it draws from are made to match (CopyCache).
  void setTargetFormat(uint32_t format) { copies_.setTargetFormat(format); }
  // The scene is being replaced: its recording goes, with its labels and the
  // copies made for them, before the next is built. The fonts stay open for
  // the next scene, which would open most of them again.
  void forgetScene();

  SDL_Renderer* sdl() const { return renderer_.get(); }
  const TextureCache& textures() const { return textures_; }
  const TextCache& texts() const { return texts_; }

  static constexpr Color kClearColor = Color::black();

 private:
  using Item = PaintItem;
  using Source = PaintItem::Source;
  using Quad = std::array<Vec3, 4>;  // lower-left, upper-left, upper-right, lower-right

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
  // An item's corners in the strip's pixels, and the pixels an upright one covers.
  struct Placed {
    SDL_FPoint points[4];  // upper-left, upper-right, lower-right, lower-left
    SDL_Rect pixels;       // when upright
    bool upright;
    bool inStrip;
  };
  static Placed place(const Item& item, const Strip& strip);
  // Paints WITHIN in COLOR, nothing blended, the way a background would be.
  void fillWithin(SDL_Color color, const Strip& strip, const SDL_Rect& within);
  // The strip that holds the whole output, and the output's size.
  Strip wholeOutput(int* width, int* height) const;
  // Paints the items over WITHIN, a part of the strip, from the topmost
  // opaque fill that covers all of it (or the clear colour) up.
  void paintWithin(const Strip& strip, const SDL_Rect& within);
  // The colour of an opaque fill (or a picture of one opaque colour shown as
  // one) over every pixel of AREA, which hides all below it there; nothing
  // when ITEM is not one.
  static std::optional<SDL_Color> coverColor(const Item& item, const Strip& strip,
                                             const SDL_Rect& area);
  void paintItem(const Item& item, const Strip& strip);
  void fill(const SDL_Rect& target, SDL_Color color, SDL_BlendMode blend);
  void copy(const Item& item, const SDL_Rect& target, const Strip& strip);
  // The part of the item's picture shown, in its texels.
  static SDL_Rect texelsOf(const Item& item);
  // Where ITEM (upright, at TARGET) is drawn from a copy made at its size and
  // tint, on a software renderer.
  bool drawnFromCopy(const Item& item, const SDL_Rect& target) const;
  // The part of TARGET a copy is made for: all of it, or, for a picture drawn
  // larger than a copy is kept whole for, the piece inside the strip.
  static SDL_Rect shownPart(const SDL_Rect& target, const Strip& strip);
  CopyCache::Copy preparedCopy(const Item& item, const SDL_Rect& target, const SDL_Rect& shown);
  // Keeps the copies of the items drawn outside the rects just painted.
  void keepCopiesOfUnpainted(const Strip& strip);
  void rememberPaint(int width, int height);
  // The pixels ITEM covers on the strip, with a pixel's margin.
  static SDL_Rect extent(const Item& item, const Strip& strip);
  // The pixels the part of ITEM's picture changed since VERSION covers.
  static SDL_Rect changedPixels(const Item& item, uint64_t version, const Strip& strip);
  // A picture drawn scaled this large is a runaway scale, not drawn.
  static bool runaway(const SDL_Rect& target);
  // TARGET, or, when it is a pixel or two off the picture's own size (a
  // canvas of 898 units shown 899 pixels wide on a screen a little wider than
  // the reference), the picture's size at its middle: the difference does not
  // show, and the picture is then copied as it is instead of scaled (by a
  // software renderer, into a new copy on every frame where it changes).
  static SDL_Rect atOwnSize(const SDL_Rect& target, const SDL_Rect& texels);
  void blitDirect(const Texture& texture, const SDL_Rect& texels, const SDL_Rect& target,
                  SDL_BlendMode blend, int rows);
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
  std::vector<SdlTexturePtr> retired_;  // forgetScene()'s, freed a frame later
  bool sceneLeft_ = false;
  std::vector<Item> items_;
  std::vector<SDL_Vertex> parts_;  // triangles() reuses them, frame after frame
  std::vector<int> partIndices_;
  // What paint() drew last, holding its textures so none is mistaken for one
  // made later at the same address.
  std::vector<Item> painted_;
  std::pair<int, int> paintedSize_;
  Vec2 paintedScreen_;
  bool hasPainted_ = false;
  PaintDamage damage_;
  Vec2 screenSize_;
  SDL_Surface* directTarget_ = nullptr;
};

}  // namespace engine
