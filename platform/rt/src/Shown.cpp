#include "platform/rt/Shown.h"

#include "platform/rt/TextScan.h"
#include "platform/rt/Utf8.h"

namespace platform::rt {

std::string EscapeControls(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  auto escape = [](std::string& out, const char* prefix, unsigned char u) {
    out += prefix;
    out += kHex[u >> 4];
    out += kHex[u & 0xf];
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto u = static_cast<unsigned char>(text[i]);
    if (u < 0x20 || u == 0x7f) {
      escape(out, "\\x", u);
      ++i;
    } else if (u < 0x80) {
      out += text[i++];
    } else if (char32_t code = 0; std::size_t length = Utf8Sequence(text, i, &code)) {
      if (code <= 0x9f)
        escape(out, "\\u00", static_cast<unsigned char>(code));
      else
        out.append(text.substr(i, length));
      i += length;
    } else {
      if (u <= 0x9f)
        escape(out, "\\x", u);
      else
        out += text[i];  // a byte that starts no character and is no control
      ++i;
    }
  }
  return out;
}

std::string ShownToken(std::string_view token) {
  // A character is at most 4 bytes; a run of stray continuation bytes is cut
  // at as many bytes as the longest word of real characters.
  const std::string_view head = token.substr(0, 4 * kShownTokenLength);
  const std::size_t cut = CharacterOffset(head, kShownTokenLength);
  if (cut >= token.size()) return EscapeControls(token);
  return EscapeControls(token.substr(0, cut)) + "...";
}

}  // namespace platform::rt
