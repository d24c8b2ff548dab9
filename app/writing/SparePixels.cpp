#include "app/writing/SparePixels.h"

#include <utility>

namespace {
int handovers = 0;
// Fresh storage has room for a picture an eighth larger than its first.
size_t headroom(size_t bytes) { return bytes / 8; }
// A picture takes storage whose last picture was an eighth larger at most, and
// whose room was made for one no larger than that, so that a small picture
// never holds a large one's pages.
bool fits(const std::vector<uint8_t>& storage, size_t bytes) {
  const size_t largest = bytes + headroom(bytes);
  return bytes > 0 && storage.capacity() >= bytes && storage.size() <= largest &&
         storage.capacity() <= largest + headroom(largest);
}
std::vector<std::vector<uint8_t>>& spares() {
  static std::vector<std::vector<uint8_t>> kept;
  return kept;
}
}  // namespace

SparePixels::Handover::Handover() { ++handovers; }

SparePixels::Handover::~Handover() {
  if (--handovers == 0) spares().clear();
}

void SparePixels::keep(std::vector<uint8_t> storage) {
  if (handovers > 0 && storage.capacity() > 0) spares().push_back(std::move(storage));
}

std::vector<uint8_t> SparePixels::take(size_t bytes) {
  auto& kept = spares();
  auto best = kept.end();
  for (auto spare = kept.begin(); spare != kept.end(); ++spare)
    if (fits(*spare, bytes) && (best == kept.end() || spare->capacity() < best->capacity()))
      best = spare;
  std::vector<uint8_t> storage;
  if (best != kept.end()) storage = std::move(*best);
  // What does not fit goes now, before the picture is made without it.
  std::erase_if(kept, [&](const std::vector<uint8_t>& spare) {
    return spare.capacity() == 0 || !fits(spare, bytes);
  });
  // Fresh storage has room for the next form's picture, should that be a
  // little larger: the room is only address space until a picture is written.
  if (storage.capacity() == 0 && bytes > 0) storage.reserve(bytes + headroom(bytes));
  return storage;
}
