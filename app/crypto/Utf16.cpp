#include "app/crypto/Utf16.h"

#include <algorithm>
#include <cstdint>

#include <utf8.h>

#include "app/crypto/CryptoError.h"

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool isLead(uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isTrail(uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// Writes each UTF-16 unit given to it as two bytes, the low one first: the
// output iterator utfcpp writes units through.
class LittleEndianWriter {
 public:
  explicit LittleEndianWriter(uint8_t* at) : at_(at) {}
  LittleEndianWriter& operator*() { return *this; }
  // The writer itself moves on as it writes.
  LittleEndianWriter& operator++() { return *this; }
  LittleEndianWriter& operator++(int) { return *this; }
  LittleEndianWriter& operator=(uint16_t unit) {
    at_[0] = static_cast<uint8_t>(unit & 0xFF);
    at_[1] = static_cast<uint8_t>(unit >> 8);
    at_ += 2;
    return *this;
  }
  uint8_t* position() const { return at_; }

 private:
  uint8_t* at_;
};

// Reads two bytes, the low one first, as a UTF-16 unit: the input iterator
// utfcpp reads units through.
class LittleEndianReader {
 public:
  explicit LittleEndianReader(const uint8_t* at) : at_(at) {}
  uint16_t operator*() const { return static_cast<uint16_t>(at_[0] | at_[1] << 8); }
  LittleEndianReader& operator++() {
    at_ += 2;
    return *this;
  }
  LittleEndianReader operator++(int) {
    const LittleEndianReader was = *this;
    at_ += 2;
    return was;
  }
  friend bool operator==(LittleEndianReader a, LittleEndianReader b) { return a.at_ == b.at_; }

 private:
  const uint8_t* at_;
};

// utfcpp goes a code point at a time, which made encryption of text of the
// app's kind over a third slower: runs of ASCII, the same in both forms, are
// copied here, and only the runs between them, whole characters when the text
// is valid, go through utfcpp. Throws utf8::invalid_utf16 for a lone surrogate.
std::string narrowed(const Bytes& bytes) {
  // A unit is at most 3 bytes of UTF-8 (a pair 4), and an odd last byte 3 more.
  std::string text(bytes.size() / 2 * 3 + 3, '\0');
  char* out = text.data();
  const LittleEndianReader end(bytes.data() + bytes.size() / 2 * 2);
  for (LittleEndianReader at(bytes.data()); at != end;) {
    for (; at != end && *at < 0x80; ++at) *out++ = static_cast<char>(*at);
    const LittleEndianReader other = at;
    while (at != end && *at >= 0x80) ++at;
    out = utf8::utf16to8(other, at, out);
  }
  if (bytes.size() % 2 != 0) out = utf8::append(kReplacement, out);
  text.resize(static_cast<size_t>(out - text.data()));
  return text;
}

// utfcpp mends UTF-8 but only refuses broken UTF-16: a surrogate without its
// partner becomes U+FFFD here first.
Bytes withLoneSurrogatesReplaced(Bytes bytes) {
  const size_t units = bytes.size() / 2;
  const auto unit = [&](size_t i) { return *LittleEndianReader(&bytes[2 * i]); };
  for (size_t i = 0; i < units; ++i) {
    if (isLead(unit(i)) && i + 1 < units && isTrail(unit(i + 1))) ++i;
    else if (isLead(unit(i)) || isTrail(unit(i))) *LittleEndianWriter(&bytes[2 * i]) = kReplacement;
  }
  return bytes;
}

}  // namespace

Bytes Utf16::fromUtf8(std::string_view text) {
  // A UTF-8 sequence of n bytes is at most n units. Runs of ASCII as in narrowed().
  Bytes bytes(2 * text.size());
  LittleEndianWriter out(bytes.data());
  for (auto at = text.begin(); at != text.end();) {
    for (; at != text.end() && isAscii(*at); ++at) *out++ = static_cast<uint16_t>(*at);
    const auto other = at;
    at = std::find_if(other, text.end(), isAscii);
    try {
      out = utf8::utf8to16(other, at, out);
    } catch (const utf8::exception&) {
      throw CryptoError("text is not valid UTF-8");
    }
  }
  bytes.resize(static_cast<size_t>(out.position() - bytes.data()));
  return bytes;
}

std::string Utf16::toUtf8(const Bytes& bytes) {
  try {
    return narrowed(bytes);
  } catch (const utf8::invalid_utf16&) {
    return narrowed(withLoneSurrogatesReplaced(bytes));
  }
}
