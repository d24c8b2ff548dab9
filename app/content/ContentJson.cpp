/*
 * Loads a JSON content file, enforces the size limits and gives typed access to its members.
 * load() reads the bytes and passes them to parse(), which checks size and nesting, builds the
 * object and then walks the whole document with checkLimits(). The typed readers all go through
 * member() and take the path of the object they read, so an error can name the exact entry. Every
 * failure ends in failFile(), which throws ContentError.
 */
#include "app/content/ContentJson.h"

#include "app/reading/Utf8Text.h"
#include "engine/core/Assets.h"
#include "engine/core/Utf8.h"

namespace {

using nlohmann::json;

// Characters of TEXT; a malformed byte counts as one.
size_t characters(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    char32_t c = 0;
    if (!engine::Utf8::decode(text, i, c)) ++i;
  }
  return count;
}

// Thrown by the parser's callback, which cannot say which file it reads.
struct TooDeep {};

}  // namespace

ContentJson::ContentJson(json document, std::string source, ContentWording wording)
    : document_(std::move(document)), source_(std::move(source)), wording_(std::move(wording)) {}

// Static, with the wording passed in, because load() and parse() can fail before there is a
// ContentJson to ask.
void ContentJson::failFile(const ContentWording& wording, const std::string& source,
                           const std::string& what) {
  throw ContentError(wording.subject + " " + source + " " + what);
}

ContentJson ContentJson::load(const std::string& path, ContentWording wording) {
  engine::Assets::Bytes bytes;
  try {
    bytes = engine::Assets::read(path, kMaxFileBytes);
  } catch (const engine::AssetError& e) {
    // failFile() does not return, so the call after this one is reached only when the file was too
    // large.
    if (e.reason() != engine::AssetError::Reason::TooLarge)
      failFile(wording, path, wording.cannotOpen);
    failFile(wording, path,
             wording.unusable + ": the file is larger than the limit of " +
                 std::to_string(kMaxFileBytes) + " bytes");
  }
  return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path,
               std::move(wording));
}

ContentJson ContentJson::parse(std::string_view text, const std::string& source,
                               ContentWording wording) {
  // Checked again here because parse() is public and may get text that never went through load().
  if (text.size() > kMaxFileBytes)
    failFile(wording, source,
             wording.unusable + ": the file is larger than the limit of " +
                 std::to_string(kMaxFileBytes) + " bytes");
  json document;
  try {
    document = json::parse(
        text,
        [](int depth, json::parse_event_t event, json&) {
          // The outermost object or list starts at depth 0, so 16 levels have depths 0 to 15 and a
          // 17th arrives with depth 16 and is refused. Throwing stops the parse at once, whereas
          // returning false would only drop the value and carry on. It also bounds the recursion
          // of checkLimits().
          if (depth >= kMaxDepth && (event == json::parse_event_t::object_start ||
                                     event == json::parse_event_t::array_start))
            throw TooDeep{};
          return true;
        },
        false);
  } catch (const TooDeep&) {
    failFile(wording, source,
             wording.unusable + ": it nests lists and objects deeper than the limit of " +
                 std::to_string(kMaxDepth) + " levels");
  }
  // Exceptions are off for syntax errors, so invalid JSON shows only as a discarded value.
  if (document.is_discarded()) failFile(wording, source, wording.notJson);
  ContentJson content(std::move(document), source, std::move(wording));
  // Runs on the finished object because fail() needs its source and wording; the local wording has
  // been moved from by now.
  content.checkLimits(content.document_, "");
  return content;
}

// Recurses through lists and objects, extending the path as it goes: "letters", then "letters[3]",
// then "letters[3].huruf". A list's length is checked before its entries are visited.
void ContentJson::checkLimits(const json& value, const std::string& where) const {
  if (value.is_string() && value.get_ref<const std::string&>().size() > kMaxTextBytes)
    fail(where, "is " + std::to_string(value.get_ref<const std::string&>().size()) +
                    " bytes long, more than the limit of " + std::to_string(kMaxTextBytes));
  if (value.is_array()) {
    if (value.size() > kMaxItems)
      fail(where, "has " + std::to_string(value.size()) + " entries, more than the limit of " +
                      std::to_string(kMaxItems));
    for (size_t i = 0; i < value.size(); ++i) checkLimits(value[i], at(where, i));
  }
  if (value.is_object())
    for (const auto& [key, member] : value.items()) checkLimits(member, at(where, key));
}

void ContentJson::fail(const std::string& where, const std::string& what) const {
  failFile(wording_, source_,
           wording_.unusable + ": " + (where.empty() ? "the file" : where) + " " + what);
}

// An empty WHERE is the top level, so its members are named without a leading dot: "letters", not
// ".letters".
std::string ContentJson::at(const std::string& where, const std::string& key) {
  return where.empty() ? key : where + "." + key;
}

std::string ContentJson::at(const std::string& where, size_t index) {
  return where + "[" + std::to_string(index) + "]";
}

// The result refers into OBJECT, so it is valid only as long as OBJECT lives unchanged.
const json& ContentJson::member(const json& object, const std::string& key,
                                const std::string& where) const {
  if (!object.is_object()) fail(where, "is not an object");
  const auto found = object.find(key);
  if (found == object.end()) fail(at(where, key), "is missing");
  return *found;
}

std::string ContentJson::text(const json& object, const std::string& key,
                              const std::string& where) const {
  const json& value = member(object, key, where);
  if (!value.is_string()) fail(at(where, key), "is not a string");
  return value.get<std::string>();
}

std::string ContentJson::label(const json& object, const std::string& key,
                               const std::string& where) const {
  std::string value = text(object, key, where);
  // Counted in characters, not bytes: 20 Arabic letters of two bytes each take 40 bytes and still
  // pass the limit of 32.
  if (const size_t length = characters(value); length > kMaxLabelLength)
    fail(at(where, key), "is " + std::to_string(length) +
                             " characters long, more than the limit of " +
                             std::to_string(kMaxLabelLength) + " for a text on screen");
  return value;
}

char32_t ContentJson::character(const json& object, const std::string& key,
                                const std::string& where) const {
  const json& value = member(object, key, where);
  // A value that is not a string becomes nullopt as well, so it gets the same error as a string of
  // the wrong length.
  const auto single =
      value.is_string() ? Utf8Text::singleCharacter(value.get<std::string>()) : std::nullopt;
  if (!single) fail(at(where, key), "is not a single character");
  return *single;
}
