#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

// The button that says the last syllable again: a loudspeaker over the word
// "Dengar" (listen), for a SyllableSpeaker's speakerBtn. Its rect is the caller's.
class SpeakerButton {
 public:
  static engine::Button& build(engine::Node& parent, const std::string& name,
                               engine::Color background, engine::Color ink);
};
