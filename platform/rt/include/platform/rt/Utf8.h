#pragma once
// UTF-8 sequences, one character at a time: the readers of names and texts
// that count, fold or capitalise characters rather than bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::rt {

// The UTF-8 byte-order mark an editor may save at the start of a text file:
// every reader of text files passes it over.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The length (2 to 4) of the well-formed multi-byte UTF-8 sequence at
// text[at], or 0 when the bytes there start none (an ASCII byte, a stray
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF, or a
// sequence cut short); *code receives its code point.
inline std::size_t Utf8Sequence(std::string_view text, std::size_t at, char32_t* code = nullptr) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  const std::size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
  if (n == 0 || at + n > text.size()) return 0;
  char32_t c = n == 2 ? (lead & 0x1F) : n == 3 ? (lead & 0x0F) : (lead & 0x07);
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(at + k) & 0x3F);
  }
  if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  if (code) *code = c;
  return n;
}

// The number (from 1) of the first line of a text that holds a byte which
// starts no UTF-8 character (a Latin-1 "é"), or 0 when the text is UTF-8.
inline std::size_t FirstLineNotUtf8(std::string_view text) {
  std::size_t line = 1;
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
      if (c == '\n') ++line;
      ++at;
      continue;
    }
    const std::size_t n = Utf8Sequence(text, at);
    if (n == 0) return line;
    at += n;
  }
  return 0;
}

// Why such a text is refused, the one wording of the engine and the forms:
// "Script W:\work\run.vmac: line 3 holds bytes that are not UTF-8 text (a
// file saved as Latin-1?); save it as UTF-8".
inline std::string NotUtf8Reason(std::string_view what, std::size_t line) {
  return std::string(what) + ": line " + std::to_string(line) +
         " holds bytes that are not UTF-8 text (a file saved as Latin-1?); save it as UTF-8";
}

// Appends the UTF-8 form of a code point.
inline void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace platform::rt
