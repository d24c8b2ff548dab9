#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/writing/SparePixels.h"

namespace {

constexpr uint8_t kMarked = 0xAB;

// Storage that held a picture of SIZE bytes, all marked, in room made for
// FIRST (fresh, as a form's first picture gets it), kept as its picture goes.
void keepUsed(size_t first, size_t size) {
  std::vector<uint8_t> storage = SparePixels::take(first);
  storage.assign(size, kMarked);
  SparePixels::keep(std::move(storage));
}

bool isKept(const std::vector<uint8_t>& storage, size_t size) {
  return storage.size() == size && storage.front() == kMarked && storage.back() == kMarked;
}

// Fresh storage has room for a picture an eighth larger, which then takes
// it; a picture much smaller or too large for it does not, and it is freed.
TEST(SparePixelsTest, TheNextPictureTakesStorageNearItsSize) {
  const std::vector<uint8_t> fresh = SparePixels::take(800);
  EXPECT_TRUE(fresh.empty());
  EXPECT_GE(fresh.capacity(), 900u);
  const struct {
    size_t bytes;
    bool taken;
  } cases[] = {{800, true}, {880, true}, {900, true}, {720, true}, {901, false}, {600, false}};
  for (const auto& c : cases) {
    const SparePixels::Handover handover;
    keepUsed(800, 800);
    EXPECT_EQ(isKept(SparePixels::take(c.bytes), 800), c.taken) << c.bytes << " bytes";
    EXPECT_TRUE(SparePixels::take(c.bytes).empty()) << "nothing kept after " << c.bytes;
  }
}

// Storage a large picture wrote stays with pictures close to that size, even
// when its room would hold a smaller one.
TEST(SparePixelsTest, ASmallPictureNeverHoldsALargeOnesPages) {
  const SparePixels::Handover handover;
  keepUsed(800, 900);
  EXPECT_TRUE(SparePixels::take(790).empty());
}

TEST(SparePixelsTest, OutsideAHandoverNothingIsKept) {
  keepUsed(800, 800);
  EXPECT_TRUE(SparePixels::take(800).empty());
}

}  // namespace
