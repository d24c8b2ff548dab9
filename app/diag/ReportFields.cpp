#include "app/diag/ReportFields.h"

#include "engine/core/Utf8.h"

namespace {

// TEXT with each malformed byte replaced, and where each character ends.
std::string valid(std::string_view text, std::vector<size_t>& ends) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const size_t start = at;
    if (!engine::Utf8::decode(text, at, c)) {
      c = U'\uFFFD';
      at = start + 1;
    }
    char bytes[4];
    out.append(bytes, engine::Utf8::encode(bytes, c));
    ends.push_back(out.size());
  }
  return out;
}

}  // namespace

std::string ReportFields::fit(std::string_view text, size_t maxBytes) {
  std::vector<size_t> ends;
  std::string fitted = valid(text, ends);
  if (fitted.size() <= maxBytes) return fitted;
  if (maxBytes < kCutMark.size()) return {};
  // The last whole character that leaves room for the mark.
  size_t keep = 0;
  for (size_t end : ends) {
    if (end > maxBytes - kCutMark.size()) break;
    keep = end;
  }
  fitted.resize(keep);
  fitted += kCutMark;
  return fitted;
}
