/*
 * Writes edited strokes back into the JSON stroke data, one letter's file or the marks' shared
 * file at a time. Both writers first read index.json in the given directory to learn which file to
 * replace. They build the complete new text before opening the output, so an error while reading
 * or parsing leaves the old file untouched. The layout is made by hand to keep a stroke on one
 * line where it fits.
 */
#include "StrokeFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/reading/Huruf.h"
#include "engine/core/Assets.h"
#include "engine/core/Utf8.h"

using nlohmann::json;

namespace {

constexpr size_t kColumns = 100;

std::string pathOf(const std::string& directory, const std::string& file) {
  return (std::filesystem::path(directory) / file).string();
}

json readJson(const std::string& path) {
  engine::Assets::Bytes text;
  try {
    text = engine::Assets::readFile(path);
  } catch (const engine::AssetError&) {
    throw std::runtime_error("cannot open " + path);
  }
  // With exceptions off, malformed text comes back as a discarded value. Other non-objects are
  // refused too, since the callers' value() lookups throw on them.
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object())
    throw std::runtime_error(path + " is not a JSON object");
  return parsed;
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The flush is tested as well, because a buffered write may fail only when it reaches the disk.
  if (!out || !(out << text) || !out.flush()) throw std::runtime_error("cannot write " + path);
}

// Three decimals at most, without trailing zeros: 0.5 goes "0.500" to "0.5", and 10 goes "10.000"
// to "10." to "10". The point stops the stripping before it reaches the whole part.
std::string number(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string strokeText(const TracingStroke& stroke, const std::string& indent) {
  std::vector<std::string> points;
  for (const engine::Vec2& p : stroke.points)
    points.push_back("[" + number(p.x) + ", " + number(p.y) + "]");
  const std::string head = indent + "{\"name\": " + json(stroke.name).dump() + ", \"points\": [";
  std::string all;
  for (size_t i = 0; i < points.size(); ++i) all += (i ? ", " : "") + points[i];
  // The 2 is for the closing "]}".
  if (head.size() + all.size() + 2 <= kColumns) return head + all + "]}";
  // Too long for a line: the points wrapped under it.
  std::string text = head, line = indent + "  ";
  for (size_t i = 0; i < points.size(); ++i) {
    const std::string piece = points[i] + (i + 1 < points.size() ? "," : "]}");
    // The 1 is the space after each piece: a line at 90 takes a piece of 9 but wraps one of 10.
    // The second test keeps an overlong first piece from leaving a blank line.
    if (line.size() + piece.size() + 1 > kColumns && line.size() > indent.size() + 2) {
      text += "\n" + line.substr(0, line.size() - 1);
      line = indent + "  ";
    }
    line += piece + " ";
  }
  return text + "\n" + line.substr(0, line.size() - 1);
}

TracingStrokeList strokesOf(const json& owner, const std::string& where) {
  const auto list = owner.find("strokes");
  if (list == owner.end() || !list->is_array()) throw std::runtime_error(where + " has no strokes");
  TracingStrokeList strokes;
  for (const json& entry : *list) {
    TracingStroke stroke;
    stroke.name = entry.value("name", "");
    for (const json& p : entry.at("points"))
      stroke.points.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
    strokes.push_back(stroke);
  }
  return strokes;
}

}  // namespace

std::string StrokeFile::strokesText(const TracingStrokeList& strokes, const std::string& indent) {
  std::string text;
  for (size_t i = 0; i < strokes.size(); ++i)
    text += strokeText(strokes[i], indent) + (i + 1 < strokes.size() ? ",\n" : "\n");
  return text;
}

// Replaces the whole file of the first index entry for HURUF; keys other than the two written here
// are not kept.
void StrokeFile::writeLetter(const std::string& directory, char32_t huruf,
                             const TracingStrokeList& strokes) {
  const std::string index = pathOf(directory, "index.json");
  const std::string character = engine::Utf8::encode(huruf);
  for (const json& entry : readJson(index).value("letters", json::array()))
    if (entry.value("huruf", "") == character) {
      writeText(pathOf(directory, entry.value("file", "")),
                "{\n  \"huruf\": " + json(character).dump() + ",\n  \"strokes\": [\n" +
                    strokesText(strokes, "    ") + "  ]\n}\n");
      return;
    }
  throw std::runtime_error(index + " names no file for " + character);
}

void StrokeFile::writeMark(const std::string& directory, const std::string& mark,
                           const TracingStrokeList& strokes) {
  const std::string file =
      pathOf(directory,
             readJson(pathOf(directory, "index.json")).value("marks", std::string("marks.json")));
  const json marks = readJson(file);
  std::string text = "{\n";
  if (marks.contains("about")) text += "  \"about\": " + marks["about"].dump() + ",\n";
  for (int i = 0; i < TracingStrokes::kMarkCount; ++i) {
    const std::string name = Huruf::kTandaBacaNames[static_cast<size_t>(i)];
    // The other marks are read back and written again, so one without strokes throws before
    // anything is written. The replaced mark's old entry is not read and may be missing.
    const TracingStrokeList own =
        name == mark ? strokes : strokesOf(marks.value(name, json::object()), name);
    text += "  \"" + name + "\": {\"strokes\": [\n" + strokesText(own, "    ") + "  ]}" +
            (i + 1 < TracingStrokes::kMarkCount ? ",\n" : "\n");
  }
  writeText(file, text + "}\n");
}
