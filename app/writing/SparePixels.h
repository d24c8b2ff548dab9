#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixel storage handed from a tracing form that gives way to the one that
// replaces it: within a Handover, the storage a form's canvas and cover free
// is kept for the next pictures of its size, whose pages are then in already
// (fresh ones cost the frame that brings a form up 2 ms each). Outside one,
// and when the Handover ends, it is freed at once, so no more is ever held
// than the form that gave way held.
class SparePixels {
 public:
  class Handover {
   public:
    Handover();
    ~Handover();
    Handover(const Handover&) = delete;
    Handover& operator=(const Handover&) = delete;
  };

  static void keep(std::vector<uint8_t> storage);
  // The smallest storage kept that holds BYTES and not much more, taken;
  // when none does, fresh storage with room for a somewhat larger picture.
  // Storage that does not fit BYTES is freed, so that the pictures of two
  // forms are never held together.
  static std::vector<uint8_t> take(size_t bytes);
};
