#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/reading/Huruf.h"
#include "engine/gfx/Sprite.h"

// One letter of a table: its picture and its Latin reading for each vowel mark.
// There is no tasydid reading: a letter with tasydid doubles the first
// character of its mark's reading, so every reading but sukun is non-empty.
struct HurufCollection {
  std::shared_ptr<engine::Sprite> hurufSprite;
  std::string latinFatah;
  std::string latinKasrah;
  std::string latinDommah;
  std::string latinFatahTain;
  std::string latinKasrahTain;
  std::string latinDommahTain;
  std::string latinSukun;
  // The reading lesson never draws the letter with sukun (alif and wau).
  bool tanpaSukun = false;

  // The reading for a mark; an empty string for a value outside the seven.
  const std::string& latinFor(Huruf::TandaBaca tandaBaca) const;

  // A table as the tree dump shows it: the readings and the picture's name.
  static nlohmann::json describe(const std::vector<HurufCollection>& table);
};
