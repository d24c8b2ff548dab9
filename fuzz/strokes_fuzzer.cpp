// libFuzzer target for the tracing strokes reader (content/tracing/): any text
// reads as a letter's file or the marks' file, or fails with a
// TracingStrokesError, and every point read lies in the unit box.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/reading/Utf8Text.h"
#include "app/writing/TracingStrokes.h"

namespace {

void check(const TracingStrokeList& strokes) {
  for (const TracingStroke& stroke : strokes)
    for (const engine::Vec2& p : stroke.points)
      if (!(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1)) __builtin_trap();
}

// The letter a letter's file says it holds, so that its strokes are read too.
char32_t claimedLetter(const std::string& text) {
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (!document.is_object() || !document.contains("huruf") || !document["huruf"].is_string())
    return 0;
  return Utf8Text::singleCharacter(document["huruf"].get<std::string>()).value_or(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    check(TracingStrokes::parseLetter(text, "fuzz.json", claimedLetter(text)));
  } catch (const TracingStrokesError&) {
  }
  try {
    for (const TracingStrokeList& mark : TracingStrokes::parseMarks(text, "fuzz.json")) check(mark);
  } catch (const TracingStrokesError&) {
  }
  return 0;
}
