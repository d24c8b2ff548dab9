#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Node;
class Sprite;
}  // namespace engine

// The button that says the last syllable again: a loudspeaker over the word
// "Dengar" (listen), for a SyllableSpeaker's speakerBtn. Its rect is the caller's.
class SpeakerButton {
 public:
  static engine::Button& build(engine::Node& parent, const std::string& name,
                               engine::Color background, engine::Color ink);
  // A loudspeaker with two sound waves, white on clear, PIXELS square; tint it with an Image's
  // colour.
  static std::shared_ptr<engine::Sprite> icon(int pixels);
};
