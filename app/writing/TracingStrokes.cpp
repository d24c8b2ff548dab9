/*
 * Reads authored strokes from JSON and checks them on the way in, so that a list that is kept has
 * at least one stroke, and a stroke at least one point, inside the unit box. load takes the index
 * first, then the marks, then each letter, and turns a failure into a line in errors rather than
 * an exception; the parse methods run the same readers on text and let the error through. shipped
 * keeps one loaded set to share.
 */
#include "app/writing/TracingStrokes.h"

#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/content/ContentJson.h"
#include "app/reading/Huruf.h"
#include "engine/core/Assets.h"

namespace {

using nlohmann::json;

const ContentWording kWording{"The tracing strokes in", "cannot be used: the file cannot be opened",
                              "cannot be used: it is not valid JSON", "cannot be used"};

std::string describePoint(const json& point) {
  if (point.is_array() && point.size() == 2 && point[0].is_number() && point[1].is_number()) {
    char text[64];
    // Three significant digits keep messages short: 0.12345 shows as 0.123. Whatever is not a pair
    // of numbers is shown as its raw JSON.
    std::snprintf(text, sizeof text, "(%.3g, %.3g)", point[0].get<double>(),
                  point[1].get<double>());
    return text;
  }
  return point.dump();
}

engine::Vec2 readPoint(const ContentJson& content, const json& value, const std::string& where,
                       size_t index) {
  const std::string at = where + " point " + std::to_string(index) + " " + describePoint(value);
  // The reads below rely on fail not returning. Both edges count as inside, and the range is
  // checked in double, before narrowing to float could round a value just past 1 down to it.
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    content.fail(at, "is not a pair of numbers [x, y]");
  const double x = value[0].get<double>();
  const double y = value[1].get<double>();
  if (x < 0 || x > 1 || y < 0 || y > 1) content.fail(at, "lies outside the unit box 0..1");
  return {static_cast<float>(x), static_cast<float>(y)};
}

// WHERE names the stroke in messages, with its name once it is known:
// "strokes[1] (titik) point 2".
TracingStroke readStroke(const ContentJson& content, const json& entry, std::string where) {
  if (!entry.is_object()) content.fail(where, "is not an object");
  TracingStroke stroke;
  if (const auto name = entry.find("name"); name != entry.end()) {
    stroke.name = content.label(entry, "name", where);
    if (!stroke.name.empty()) where += " (" + stroke.name + ")";
  }
  const auto points = entry.find("points");
  if (points == entry.end() || !points->is_array() || points->empty())
    content.fail(where, "has no points");
  for (size_t i = 0; i < points->size(); ++i)
    stroke.points.push_back(readPoint(content, (*points)[i], where, i));
  return stroke;
}

TracingStrokeList readStrokes(const ContentJson& content, const json& owner,
                              const std::string& where) {
  const json& list = content.member(owner, "strokes", where);
  const std::string at = ContentJson::at(where, "strokes");
  if (!list.is_array() || list.empty()) content.fail(at, "is not a list of strokes");
  TracingStrokeList strokes;
  for (size_t i = 0; i < list.size(); ++i)
    strokes.push_back(readStroke(content, list[i], ContentJson::at(at, i)));
  return strokes;
}

// A whole file's JSON object.
const json& object(const ContentJson& content) {
  if (!content.document().is_object()) content.fail("", "is not a JSON object");
  return content.document();
}

struct IndexEntry {
  char32_t huruf;
  std::string file;
};

struct Index {
  std::string marks;
  std::vector<IndexEntry> letters;
};

std::string fileName(const ContentJson& content, const json& value, const std::string& where) {
  if (!value.is_string() || value.get<std::string>().empty())
    content.fail(where, "is not a file name");
  return value.get<std::string>();
}

// One bad entry fails the whole index, and load then has no files to go by. A letter named twice
// passes here; load deals with it.
Index readIndex(const ContentJson& content) {
  const json& document = object(content);
  Index index;
  index.marks = fileName(content, content.member(document, "marks", ""), "marks");
  const json& letters = content.member(document, "letters", "");
  if (!letters.is_array()) content.fail("letters", "is not a list");
  for (size_t i = 0; i < letters.size(); ++i) {
    const std::string where = ContentJson::at("letters", i);
    const char32_t huruf = content.character(letters[i], "huruf", where);
    const std::string file =
        fileName(content, content.member(letters[i], "file", where), where + ".file");
    index.letters.push_back({huruf, file});
  }
  return index;
}

TracingStrokeList readLetter(const ContentJson& content, char32_t huruf) {
  const json& document = object(content);
  // Catches an index that pairs a letter with another letter's file, which would otherwise have
  // the child trace the wrong shape.
  if (content.character(document, "huruf", "") != huruf)
    content.fail("huruf", "is not the letter the index gives this file to");
  return readStrokes(content, document, "");
}

std::array<TracingStrokeList, TracingStrokes::kMarkCount> readMarks(const ContentJson& content) {
  const json& document = object(content);
  std::array<TracingStrokeList, TracingStrokes::kMarkCount> marks;
  // Filled by position, so kTandaBacaNames must keep the order of Huruf::TandaBaca, by which marks
  // is looked up. One missing or bad mark fails all of them.
  for (size_t i = 0; i < marks.size(); ++i) {
    const char* name = Huruf::kTandaBacaNames[i];
    marks[i] = readStrokes(content, content.member(document, name, ""), name);
  }
  return marks;
}

// load catches TracingStrokesError alone; a plain ContentError, its base class, would pass those
// handlers and escape.
template <class Fn>
auto reported(Fn&& fn) {
  return ContentJson::reportedAs<TracingStrokesError>(std::forward<Fn>(fn));
}

}  // namespace

TracingStrokeList TracingStrokes::parseLetter(const std::string& text, const std::string& source,
                                              char32_t huruf) {
  return reported([&] { return readLetter(ContentJson::parse(text, source, kWording), huruf); });
}

std::array<TracingStrokeList, TracingStrokes::kMarkCount> TracingStrokes::parseMarks(
    const std::string& text, const std::string& source) {
  return reported([&] { return readMarks(ContentJson::parse(text, source, kWording)); });
}

TracingStrokes TracingStrokes::load(const std::string& directory) {
  TracingStrokes strokes;
  const auto pathOf = [&](const std::string& file) {
    return (std::filesystem::path(directory) / file).string();
  };
  Index index;
  try {
    index = reported([&] { return readIndex(ContentJson::load(pathOf("index.json"), kWording)); });
  } catch (const TracingStrokesError& e) {
    strokes.errors.push_back(e.what());
    return strokes;
  }
  try {
    // Assigned only once every mark has been read, so a failure leaves the lists empty and
    // marksUsable false. The letters are still read, so that their errors are reported too.
    strokes.marks =
        reported([&] { return readMarks(ContentJson::load(pathOf(index.marks), kWording)); });
    strokes.marksUsable = true;
  } catch (const TracingStrokesError& e) {
    strokes.errors.push_back(e.what());
  }
  for (const IndexEntry& entry : index.letters) {
    const std::string path = pathOf(entry.file);
    try {
      // Only letters already read count: when a letter's first file failed, a second one named for
      // it still gets its chance; otherwise the first stays.
      if (strokes.letters.count(entry.huruf))
        throw TracingStrokesError("The tracing strokes in " + path +
                                  " cannot be used: the index names another file for its letter");
      // The right side of an assignment is evaluated first (since C++17), so a file that fails
      // adds no empty entry for usable to find.
      strokes.letters[entry.huruf] =
          reported([&] { return readLetter(ContentJson::load(path, kWording), entry.huruf); });
    } catch (const TracingStrokesError& e) {
      strokes.errors.push_back(e.what());
    }
  }
  return strokes;
}

std::string TracingStrokes::defaultDirectory() { return engine::Assets::path("content/tracing"); }

std::shared_ptr<const TracingStrokes> TracingStrokes::shipped() {
  static std::string keptFrom;
  static std::shared_ptr<const TracingStrokes> kept;
  const std::string directory = defaultDirectory();
  // Loaded again only when the directory changes; until then a file that failed is not retried.
  // Holders of an earlier set keep it alive through their own pointer.
  if (!kept || keptFrom != directory) {
    kept = std::make_shared<const TracingStrokes>(load(directory));
    keptFrom = directory;
  }
  return kept;
}

bool TracingStrokes::usable(char32_t huruf) const { return marksUsable && lettersFor(huruf); }

// The pointer leads into letters: it lasts only as long as this object and that entry.
const TracingStrokeList* TracingStrokes::lettersFor(char32_t huruf) const {
  const auto found = letters.find(huruf);
  return found == letters.end() ? nullptr : &found->second;
}
