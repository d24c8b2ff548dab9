#pragma once

#include "app/reading/Huruf.h"

// What a screen asks to hear: a letter of the letter table (content/letters.json,
// by its index there) with the mark the screen shows it with.
struct Syllable {
  int huruf = 0;
  Huruf::TandaBaca tandaBaca = Huruf::TandaBaca::FATAH;
  bool tasydid = false;

  bool operator==(const Syllable&) const = default;
};
