/*
 * Turns the JSON praise table into a PraiseWords and refuses it at the first thing wrong, so a
 * caller gets either a fully checked table or an exception. load() reads the whole file and hands
 * the text to parse(), with the path as the name used in errors. The clip names checked there are
 * what clipPath() later builds file names from.
 */
#include "app/audio/PraiseWords.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/audio/PhonemeTable.h"
#include "engine/core/Assets.h"

using nlohmann::json;

PraiseWords PraiseWords::load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw PraiseWordsError("the praise table " + path + " cannot be opened");
  std::stringstream text;
  text << file.rdbuf();
  return parse(text.str(), path);
}

PraiseWords PraiseWords::parse(const std::string& text, const std::string& source) {
  const auto fail = [&](const std::string& what) {
    throw PraiseWordsError("the praise table " + source + " is not usable: " + what);
  };
  // With exceptions off, malformed text gives a discarded value, which is not an object either, so
  // the next check catches both cases.
  const json document = json::parse(text, nullptr, false);
  if (!document.is_object()) fail("it is not a JSON object");
  PraiseWords table;
  // A missing key becomes null and fails the type test, so absent and mistyped values share one
  // message. The same holds for the other keys.
  const json voice = document.value("voice", json());
  if (!voice.is_string() || !std::regex_match(voice.get<std::string>(), std::regex("[a-z0-9_+-]+")))
    fail("voice is not an espeak-ng voice name");
  table.voice = voice.get<std::string>();
  const json speed = document.value("speed", json());
  if (!speed.is_number_integer() || speed.get<int>() <= 0)
    fail("speed is not a whole number of words a minute");
  table.speed = speed.get<int>();
  const json words = document.value("words", json());
  if (!words.is_array() || words.empty()) fail("words is not a list of words");
  std::set<std::string> clips;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string where = "words[" + std::to_string(i) + "]";
    const json& entry = words[i];
    if (!entry.is_object()) fail(where + " is not an object");
    const json clip = entry.value("clip", json()), say = entry.value("say", json());
    if (!clip.is_string() || !std::regex_match(clip.get<std::string>(), std::regex("[a-z0-9_]+")))
      fail(where + ".clip is not a file name of lower-case letters, digits and _");
    // Plain words, which the voice reads as spelt: no markup it would act on.
    if (!say.is_string() ||
        !std::regex_match(say.get<std::string>(), std::regex("[A-Za-z][A-Za-z !,.]*")))
      fail(where + ".say is not a few plain words");
    // The clip name decides the file name, so two entries with "hebat" would both point at
    // praise-hebat.wav.
    if (!clips.insert(clip.get<std::string>()).second)
      fail(where + ".clip \"" + clip.get<std::string>() + "\" names an earlier word too");
    table.words.push_back({clip.get<std::string>(), say.get<std::string>()});
  }
  return table;
}

std::string PraiseWords::defaultPath() { return engine::Assets::path("content/audio/praise.json"); }

std::string PraiseWords::clipPath(const Word& word) {
  return PhonemeTable::clipDirectory() + "/praise-" + word.clip + ".wav";
}
