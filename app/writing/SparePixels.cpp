#include "app/writing/SparePixels.h"

#include <utility>

namespace {
int handovers = 0;
// Storage an eighth larger than the picture at most, so that a small picture
// never holds a large one's.
bool fits(size_t capacity, size_t bytes) {
  return bytes > 0 && capacity >= bytes && capacity - bytes <= bytes / 8;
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
    if (fits(spare->capacity(), bytes) &&
        (best == kept.end() || spare->capacity() < best->capacity()))
      best = spare;
  std::vector<uint8_t> storage;
  if (best != kept.end()) storage = std::move(*best);
  // What does not fit goes now, before the picture is made without it.
  std::erase_if(kept, [&](const std::vector<uint8_t>& spare) {
    return spare.capacity() == 0 || !fits(spare.capacity(), bytes);
  });
  return storage;
}
