#pragma once
// Texts by number from the host's string service. The numbers have names,
// texts::kName, made by the build from the text catalog
// (platform/texts/catalog.tsv, docs/texts.md): a name the catalog lacks does
// not compile.

#include <cstdint>
#include <string>

#include "platform/texts/TextIds.h"

namespace bkedit {

namespace texts = platform::texts;

// The string service's text of the number (run-time error 326 when it has none).
std::string GetString(int32_t number);
// The same, under the short name of the sources that show many texts.
inline std::string T(int32_t number) { return GetString(number); }

// Text numbers the framework itself uses.
inline constexpr int32_t kTextBenchkitWarning = texts::kBenchkitWarning;            // warning title
inline constexpr int32_t kTextOptional = texts::kOptional;                          // "<optional>"
inline constexpr int32_t kTextToolLibraryTitle = texts::kToolLibraryTitle;          // the tool library's title
inline constexpr int32_t kTextAlwaysOnTop = texts::kAlwaysOnTop;                    // value name
inline constexpr int32_t kTextSettings = texts::kSettings;                          // section name
inline constexpr int32_t kTextToolCurrentlyRunning = texts::kToolCurrentlyRunning;  // value name
inline constexpr int32_t kTextToolAlreadyRunning = texts::kToolAlreadyRunning;
inline constexpr int32_t kTextNoUsableInput = texts::kNoUsableInput;
inline constexpr int32_t kTextNoUsableInputDetail = texts::kNoUsableInputDetail;
inline constexpr int32_t kTextWarningTitle = texts::kWarningTitle;
inline constexpr int32_t kTextNoProcessingMode = texts::kNoProcessingMode;
inline constexpr int32_t kTextCommandCategory = texts::kCommandCategory;
inline constexpr int32_t kTextNotBenchkitFormat = texts::kNotBenchkitFormat;  // a script file the tool cannot read

}  // namespace bkedit
