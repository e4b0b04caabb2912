#pragma once
// The clipboard (process-wide, headless), registered clipboard formats and
// the data objects of drag and drop.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Constants.h"

namespace platform::ui {

// The number of a named clipboard format: the same name (without regard to
// case) always gets the same number, from 0xC000 (49152) on, as the
// platform numbers them. Code that keeps it in a 16-bit integer sees the
// signed value (RegisteredFormatAsInteger); formats compare by their low 16
// bits, so both forms name the same format.
long RegisterClipboardFormat(std::string_view name);
std::int16_t RegisteredFormatAsInteger(long format) noexcept;

// Data offered by a drag (or held by the clipboard): bytes per format, and
// a list of files (vbCFFiles).
class DataObject {
 public:
  // The effects the source allows (vbDropEffectCopy, vbDropEffectMove).
  int AllowedEffects = vbDropEffectCopy;

  bool GetFormat(long format) const;
  // RuntimeError 461 when the data has no such format.
  std::string GetData(long format) const;
  void SetData(std::string data, long format);
  const std::vector<std::string>& Files() const noexcept { return files_; }
  void AddFile(std::string windowsPath);
  void Clear() noexcept;

 private:
  std::map<std::uint16_t, std::string> data_;
  std::vector<std::string> files_;
};

// The clipboard. GetText is "" when it holds no text.
class Clipboard {
 public:
  static void Clear();
  static void SetText(std::string text, long format = vbCFText);
  static std::string GetText(long format = vbCFText);
  static bool GetFormat(long format);
};

}  // namespace platform::ui
