/*
 * Picks a letter's Latin reading by vowel mark, and turns a whole table into JSON for display, one
 * object per letter in table order.
 */
#include "app/reading/HurufCollection.h"

#include <nlohmann/json.hpp>

const std::string& HurufCollection::latinFor(Huruf::TandaBaca tandaBaca) const {
  using T = Huruf::TandaBaca;
  // Static, because the method returns a reference: a local string would be gone when the caller
  // reads it. A value matching no case gets this one.
  static const std::string none;
  switch (tandaBaca) {
    case T::FATAH: return latinFatah;
    case T::KASRAH: return latinKasrah;
    case T::DOMMAH: return latinDommah;
    case T::FATAHTAIN: return latinFatahTain;
    case T::KASRAHTAIN: return latinKasrahTain;
    case T::DOMMAHTAIN: return latinDommahTain;
    case T::SUKUN: return latinSukun;
  }
  return none;
}

nlohmann::json HurufCollection::describe(const std::vector<HurufCollection>& table) {
  nlohmann::json entries = nlohmann::json::array();
  for (const HurufCollection& entry : table)
    entries.push_back(
        {{"hurufSprite", entry.hurufSprite ? entry.hurufSprite->name() : ""},
         {"latin",
          {entry.latinFatah, entry.latinKasrah, entry.latinDommah, entry.latinFatahTain,
           entry.latinKasrahTain, entry.latinDommahTain, entry.latinSukun}},
         {"tanpaSukun", entry.tanpaSukun}});
  return entries;
}
