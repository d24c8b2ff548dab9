#pragma once

#include "engine/core/Math.h"

// The app's colours, shared by every screen so that they look like one app.
namespace Palette {
inline constexpr engine::Color kTheme =
    engine::Color::hex(0x2A9D8F);  // titles, buttons that are on
inline constexpr engine::Color kPaper = engine::Color::hex(0xFFF6E3);    // the screens' background
inline constexpr engine::Color kInk = engine::Color::hex(0x264653);      // letters
inline constexpr engine::Color kMarkInk = engine::Color::hex(0xD1495B);  // vowel marks
inline constexpr engine::Color kAccent =
    engine::Color::hex(0xF4A261);                                     // the main action of a screen
inline constexpr engine::Color kCard = engine::Color::hex(0xFFE3A3);  // hint panels and cards
inline constexpr engine::Color kMuted = engine::Color::hex(0x6B7F86);  // small print
inline constexpr engine::Color kFaint = engine::Color::hex(0xC9CED0);  // what is still to do
}  // namespace Palette
