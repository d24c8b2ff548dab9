/*
 * Fixes the caption, icon and layout of an IconButton, so callers choose only its parent, name and
 * colours.
 */
#include "app/audio/SpeakerButton.h"

#include "app/shell/IconButton.h"

engine::Button& SpeakerButton::build(engine::Node& parent, const std::string& name,
                                     engine::Color background, engine::Color ink) {
  return IconButton::build(parent, name, background, "Dengar", 36, ink, Icon::Kind::Speaker,
                           IconButton::Layout::Above);
}
