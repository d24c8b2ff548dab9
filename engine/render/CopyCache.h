#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/SdlHandles.h"

namespace engine {

// Pictures made ready to draw as plain copies, for SDL's software renderer:
// its blits are fast only for a texture copied pixel for pixel, without
// colour or alpha modulation (several times slower) or scaling (slower still,
// through a scratch picture each time). So a picture drawn scaled or tinted is
// drawn from a copy made at that size with the tint multiplied in, the same
// arithmetic SDL would do on every paint.
// Copies not drawn in a painted frame are dropped when the next is painted,
// so only what the last one showed stays.
class CopyCache {
 public:
  // What a copy is made from and how: IDENTITY and VERSION name the picture
  // (its pixels may change under the same identity), SOURCE the part of it,
  // WIDTH x HEIGHT the size it is drawn at, and PART the piece of that drawn
  // picture the copy holds (empty: all of it).
  struct Key {
    const void* identity = nullptr;
    uint64_t version = 0;
    SDL_Rect source{0, 0, 0, 0};
    int width = 0, height = 0;
    SDL_Rect part{0, 0, 0, 0};
    SDL_Color tint{255, 255, 255, 255};
    friend bool operator==(const Key& a, const Key& b);
  };
  // A picture drawn larger than this (a full screen of 2500 x 2500 pixels or
  // more) is copied only in the piece that is painted, never whole: the copy
  // of an 8192 x 8192 screen would take 256 MB.
  static constexpr long long kLargestWholeCopy = 1 << 22;
  struct Copy {
    SDL_Texture* texture = nullptr;
    bool opaque = false;
  };
  // Gives the part of the picture a key names as an ARGB8888 surface, top row
  // first; nullptr when it cannot.
  using Pixels = std::function<SurfacePtr()>;
  // Where a source can, writes those pixels straight into a surface of the
  // part's own size: a copy at that size then needs no picture in between.
  using Writer = std::function<void(SDL_Surface& target)>;

  CopyCache() = default;
  CopyCache(const CopyCache&) = delete;
  CopyCache& operator=(const CopyCache&) = delete;

  // A copy of the picture at the key's size and tint; nothing when SDL cannot
  // make it. A copy made while SOURCE lived is not used once it has gone, so a
  // new picture at the same address is never shown the old one's pixels.
  Copy get(SDL_Renderer& renderer, const Key& key, const Pixels& pixels,
           std::weak_ptr<const void> source = {}, const Writer& writer = {});
  // Drops the copies that were not drawn since the last call.
  void dropUnused();
  void clear() {
    copies_.clear();
    passing_.clear();
  }
  // The same, the copies' textures put in INTO instead of freed.
  void clearInto(std::vector<SdlTexturePtr>& into);
  // While off (a picture painted once, a screenshot, a strip at a time), a new
  // copy lasts only while the strips drawn use it: it goes at the end of the
  // first strip that did not (endStrip), so a picture across two strips is
  // made once, and only the copies of about two strips exist at a time. The
  // copies kept before are still used.
  void setKeeping(bool keep) {
    keeping_ = keep;
    if (keep) passing_.clear();
  }
  void endStrip();

  // The piece PART of SOURCE drawn at WIDTH x HEIGHT, filtered linearly; each
  // pixel is the same whichever piece it is made in, so pieces meet without a seam.
  static SurfacePtr scaledPart(const SDL_Surface& source, int width, int height,
                               const SDL_Rect& part);

  // The layout of the pixels the copies are drawn onto (SDL_PIXELFORMAT_*):
  // a copy is made in the same channel order, so that drawing it is a plain
  // copy or blend. A browser's canvas keeps its bytes red first, a desktop's
  // window blue first; the pictures come as ARGB8888 either way.
  void setTargetFormat(uint32_t format);

  size_t size() const { return copies_.size(); }
  int made() const { return made_; }

 private:
  struct Hash {
    size_t operator()(const Key& key) const;
  };
  struct Entry {
    SdlTexturePtr texture;
    std::weak_ptr<const void> source;
    bool opaque = false;
    bool used = true;
  };

  // The entry's texture, PICTURE at the key's size and tint, in copyFormat_.
  bool make(SDL_Renderer& renderer, SDL_Surface& picture, const Key& key, Entry& entry) const;
  // The same for a copy at the picture's own size, its pixels put in by WRITER.
  bool makeWritten(SDL_Renderer& renderer, const Writer& writer, const Key& key,
                   Entry& entry) const;
  // The entry's texture, WIDTH x HEIGHT, locked, and a surface over its pixels.
  SurfacePtr lockedTexture(SDL_Renderer& renderer, int width, int height, Entry& entry) const;
  // FROM's pixels into TO (of the same size; they may be one), each multiplied
  // by TINT as SDL's modulation does, red and blue swapped with SWAP; true when
  // all are opaque after.
  static bool tint(const SDL_Surface& from, SDL_Surface& to, SDL_Color tint, bool swap);

  using Entries = std::unordered_map<Key, Entry, Hash>;
  // The entry of KEY in ENTRIES, if it may be used; a stale one is dropped.
  static Entry* usable(Entries& entries, const Key& key, const std::weak_ptr<const void>& source);

  Entries copies_;
  Entries passing_;  // made while not keeping
  bool keeping_ = true;
  int made_ = 0;
  uint32_t targetFormat_ = SDL_PIXELFORMAT_ARGB8888;
  uint32_t copyFormat_ = SDL_PIXELFORMAT_ARGB8888;  // targetFormat_'s channels, with alpha
};

}  // namespace engine
