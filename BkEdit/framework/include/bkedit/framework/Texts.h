#pragma once
// Texts by number from the host's string service.

#include <cstdint>
#include <string>

namespace bkedit {

// The string service's text of the number (run-time error 326 when it has none).
std::string GetString(int32_t number);

// Text numbers the framework itself uses.
inline constexpr int32_t kTextBenchkitWarning = 25004;   // warning title
inline constexpr int32_t kTextOptional = 25005;          // "<optional>"
inline constexpr int32_t kTextToolLibraryTitle = 25079;  // the tool library's title
inline constexpr int32_t kTextAlwaysOnTop = 25085;       // value name
inline constexpr int32_t kTextSettings = 25086;          // section name
inline constexpr int32_t kTextToolCurrentlyRunning = 25095;  // value name
inline constexpr int32_t kTextToolAlreadyRunning = 25272;
inline constexpr int32_t kTextNoUsableInput = 20165;
inline constexpr int32_t kTextNoUsableInputDetail = 20166;
inline constexpr int32_t kTextWarningTitle = 20002;
inline constexpr int32_t kTextNoProcessingMode = 20225;
inline constexpr int32_t kTextCommandCategory = 26060;
inline constexpr int32_t kTextNotBenchkitFormat = 20001;  // a script file the tool cannot read

}  // namespace bkedit
