#pragma once
// Text as a message shows it to a person: control bytes escaped, so that a
// damaged file's bytes echoed in an error never reach a terminal as a
// command, and a word read from a file cut to a readable length.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::rt {

// The text with every control byte escaped: the C0 controls (NUL, a tab, a
// line end too) and DEL as "\x1B"; a C1 control written in UTF-8 (U+0080 to
// U+009F) as "\u009B"; a byte 0x80 to 0x9F that belongs to no UTF-8
// character as "\x9B" (a terminal of 8-bit characters reads it as a
// control). Every other character, UTF-8 ones too, stays.
std::string EscapeControls(std::string_view text);

// The longest word a message echoes, in characters; a longer one is cut.
inline constexpr std::size_t kShownTokenLength = 40;

// A word that a reader or a command found and echoes in a message ("expected
// a number, found '<token>'"): at most kShownTokenLength characters, a
// longer one cut and ended with "...", and its control bytes escaped
// (EscapeControls), so a NUL shows as "\x00" and does not end it.
std::string ShownToken(std::string_view token);

}  // namespace platform::rt
