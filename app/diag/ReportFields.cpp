#include "app/diag/ReportFields.h"

#include "engine/core/Utf8.h"

namespace {

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string ReportFields::fit(std::string_view text, size_t maxBytes) {
  std::string fitted = engine::Utf8::repaired(text);
  if (fitted.size() <= maxBytes) return fitted;
  if (maxBytes < kCutMark.size()) return {};
  // Back to the start of the character the mark would cut.
  size_t keep = maxBytes - kCutMark.size();
  while (keep > 0 && isContinuation(fitted[keep])) --keep;
  fitted.resize(keep);
  fitted += kCutMark;
  return fitted;
}
