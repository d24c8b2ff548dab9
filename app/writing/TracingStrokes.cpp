#include "app/writing/TracingStrokes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/reading/Huruf.h"
#include "app/reading/Utf8Text.h"
#include "engine/core/Assets.h"

namespace {

using nlohmann::json;

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    throw TracingStrokesError("The tracing strokes in " + path +
                              " cannot be used: the file cannot be opened");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string describePoint(const json& point) {
  if (point.is_array() && point.size() == 2 && point[0].is_number() && point[1].is_number()) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.3g, %.3g)", point[0].get<double>(),
                  point[1].get<double>());
    return text;
  }
  return point.dump();
}

// Names a place in one file for its error messages: "strokes[1] (titik) point 2".
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  [[noreturn]] void fail(const std::string& what) const {
    throw TracingStrokesError("The tracing strokes in " + source_ + " cannot be used: " + what);
  }

  json document(const std::string& text) const {
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) fail("it is not valid JSON");
    if (!parsed.is_object()) fail("it is not a JSON object");
    return parsed;
  }

  const json& member(const json& object, const std::string& key, const std::string& where) const {
    if (!object.is_object()) fail(where + " is not an object");
    const auto found = object.find(key);
    if (found == object.end()) fail(where + (where.empty() ? "" : ".") + key + " is missing");
    return *found;
  }

  char32_t character(const json& object, const std::string& key, const std::string& where) const {
    const json& value = member(object, key, where);
    const auto single =
        value.is_string() ? Utf8Text::singleCharacter(value.get<std::string>()) : std::nullopt;
    if (!single) fail(where + (where.empty() ? "" : ".") + key + " is not a single character");
    return *single;
  }

  TracingStrokeList strokes(const json& owner, const std::string& where) const {
    const json& list = member(owner, "strokes", where);
    const std::string at = where.empty() ? "strokes" : where + ".strokes";
    if (!list.is_array() || list.empty()) fail(at + " is not a list of strokes");
    TracingStrokeList strokes;
    for (size_t i = 0; i < list.size(); ++i)
      strokes.push_back(stroke(list[i], at + "[" + std::to_string(i) + "]"));
    return strokes;
  }

 private:
  TracingStroke stroke(const json& entry, std::string where) const {
    if (!entry.is_object()) fail(where + " is not an object");
    TracingStroke stroke;
    if (const auto name = entry.find("name"); name != entry.end()) {
      if (!name->is_string()) fail(where + ".name is not a string");
      stroke.name = name->get<std::string>();
      if (!stroke.name.empty()) where += " (" + stroke.name + ")";
    }
    const auto points = entry.find("points");
    if (points == entry.end() || !points->is_array() || points->empty())
      fail(where + " has no points");
    for (size_t i = 0; i < points->size(); ++i)
      stroke.points.push_back(point((*points)[i], where, i));
    return stroke;
  }

  engine::Vec2 point(const json& value, const std::string& where, size_t index) const {
    const std::string at = where + " point " + std::to_string(index) + " " + describePoint(value);
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
      fail(at + " is not a pair of numbers [x, y]");
    const double x = value[0].get<double>();
    const double y = value[1].get<double>();
    if (x < 0 || x > 1 || y < 0 || y > 1) fail(at + " lies outside the unit box 0..1");
    return {static_cast<float>(x), static_cast<float>(y)};
  }

  std::string source_;
};

struct IndexEntry {
  char32_t huruf;
  std::string file;
};

struct Index {
  std::string marks;
  std::vector<IndexEntry> letters;
};

Index parseIndex(const std::string& text, const std::string& source) {
  const Reader reader(source);
  const json document = reader.document(text);
  Index index;
  const json& marks = reader.member(document, "marks", "");
  if (!marks.is_string() || marks.get<std::string>().empty())
    reader.fail("marks is not a file name");
  index.marks = marks.get<std::string>();
  const json& letters = reader.member(document, "letters", "");
  if (!letters.is_array()) reader.fail("letters is not a list");
  for (size_t i = 0; i < letters.size(); ++i) {
    const std::string where = "letters[" + std::to_string(i) + "]";
    const char32_t huruf = reader.character(letters[i], "huruf", where);
    const json& file = reader.member(letters[i], "file", where);
    if (!file.is_string() || file.get<std::string>().empty())
      reader.fail(where + ".file is not a file name");
    index.letters.push_back({huruf, file.get<std::string>()});
  }
  return index;
}

}  // namespace

TracingStrokeList TracingStrokes::parseLetter(const std::string& text, const std::string& source,
                                              char32_t huruf) {
  const Reader reader(source);
  const json document = reader.document(text);
  if (reader.character(document, "huruf", "") != huruf)
    reader.fail("huruf is not the letter the index gives this file to");
  return reader.strokes(document, "");
}

std::array<TracingStrokeList, TracingStrokes::kMarkCount> TracingStrokes::parseMarks(
    const std::string& text, const std::string& source) {
  const Reader reader(source);
  const json document = reader.document(text);
  std::array<TracingStrokeList, kMarkCount> marks;
  for (size_t i = 0; i < marks.size(); ++i) {
    const char* name = Huruf::kTandaBacaNames[i];
    marks[i] = reader.strokes(reader.member(document, name, ""), name);
  }
  return marks;
}

TracingStrokes TracingStrokes::load(const std::string& directory) {
  TracingStrokes strokes;
  const auto pathOf = [&](const std::string& file) {
    return (std::filesystem::path(directory) / file).string();
  };
  Index index;
  try {
    const std::string path = pathOf("index.json");
    index = parseIndex(readFile(path), path);
  } catch (const TracingStrokesError& e) {
    strokes.errors.push_back(e.what());
    return strokes;
  }
  try {
    const std::string path = pathOf(index.marks);
    strokes.marks = parseMarks(readFile(path), path);
    strokes.marksUsable = true;
  } catch (const TracingStrokesError& e) {
    strokes.errors.push_back(e.what());
  }
  for (const IndexEntry& entry : index.letters) {
    const std::string path = pathOf(entry.file);
    try {
      if (strokes.letters.count(entry.huruf))
        throw TracingStrokesError("The tracing strokes in " + path +
                                  " cannot be used: the index names another file for its letter");
      strokes.letters[entry.huruf] = parseLetter(readFile(path), path, entry.huruf);
    } catch (const TracingStrokesError& e) {
      strokes.errors.push_back(e.what());
    }
  }
  return strokes;
}

std::string TracingStrokes::defaultDirectory() { return engine::Assets::path("content/tracing"); }

bool TracingStrokes::usable(char32_t huruf) const { return marksUsable && lettersFor(huruf); }

const TracingStrokeList* TracingStrokes::lettersFor(char32_t huruf) const {
  const auto found = letters.find(huruf);
  return found == letters.end() ? nullptr : &found->second;
}
