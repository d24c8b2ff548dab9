#include "tools/report-receiver/ReportGroup.h"

#include <cstdint>
#include <cstdio>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isWordChar(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool endsPath(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '"' || c == '\'' || c == ')' || c == ',' ||
         c == ':';
}

// A path starts with "/", "~/", "./" or a drive ("C:\") and runs to a blank,
// a quote, a bracket or a colon; its last part stays. Digits inside a word
// ("Huruf2") are part of a name, not a number.
size_t pathEnd(std::string_view text, size_t at) {
  for (; at < text.size(); ++at) {
    const bool drive =
        text[at] == ':' && at + 1 < text.size() && (text[at + 1] == '\\' || text[at + 1] == '/');
    if (endsPath(text[at]) && !drive) break;
  }
  return at;
}

bool startsPath(std::string_view text, size_t at) {
  if (at > 0 && isWordChar(text[at - 1])) return false;
  const std::string_view rest = text.substr(at);
  if (rest.rfind("~/", 0) == 0 || rest.rfind("./", 0) == 0) return true;
  if (rest.size() >= 3 &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z')) &&
      rest[1] == ':' && (rest[2] == '\\' || rest[2] == '/'))
    return true;
  // "/a/b", two parts at least: "/b>" of a closing tag, or "/s" alone, is no path.
  if (rest.size() < 2 || rest[0] != '/' || !(isWordChar(rest[1]) || rest[1] == '.')) return false;
  const std::string_view path = rest.substr(0, pathEnd(rest, 0));
  return path.find('/', 1) != std::string_view::npos;
}

std::string lastPart(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return "…/" + std::string(name);
}

// Cut within LIMIT bytes, between UTF-8 characters.
std::string cut(std::string text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t at = limit;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  text.resize(at);
  return text;
}

}  // namespace

std::string ReportGroup::title(std::string_view type) {
  std::string out;
  for (size_t at = 0; at < type.size() && out.size() <= kTitleBytes;) {
    const char c = type[at];
    const bool wordStart = at == 0 || !isWordChar(type[at - 1]);
    if (wordStart && c == '0' && at + 2 < type.size() &&
        (type[at + 1] == 'x' || type[at + 1] == 'X') && isHex(type[at + 2])) {
      at += 2;
      while (at < type.size() && isHex(type[at])) ++at;
      out += "0x…";
    } else if (startsPath(type, at)) {
      const size_t end = pathEnd(type, at);
      out += lastPart(type.substr(at, end - at));
      at = end;
    } else if (wordStart && isDigit(c)) {
      while (at < type.size() && (isDigit(type[at]) || (type[at] == '.' && at + 1 < type.size() &&
                                                        isDigit(type[at + 1]))))
        ++at;
      out += '#';
    } else {
      out += c;
      ++at;
    }
  }
  return cut(std::move(out), kTitleBytes);
}

std::string ReportGroup::id(std::string_view title) {
  // FNV-1a, 64 bits: stable across runs and stores, which a hash of the
  // standard library does not promise.
  uint64_t hash = 14695981039346656037ull;
  for (const char c : title) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string ReportGroup::appVersion(std::string_view bundleId) {
  const size_t last = bundleId.rfind('_');
  if (last == std::string_view::npos || last == 0) return {};
  const size_t before = bundleId.rfind('_', last - 1);
  if (before == std::string_view::npos) return {};
  return std::string(bundleId.substr(before + 1, last - before - 1));
}
