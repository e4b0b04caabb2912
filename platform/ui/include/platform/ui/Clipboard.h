#pragma once
// The clipboard (the process's own headless, the desktop's when a display
// backend puts it in place), registered clipboard formats and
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

// Where the clipboard's data lives. Both the process's own store and a
// display's (the desktop clipboard) answer through this interface.
class ClipboardStore {
 public:
  virtual ~ClipboardStore() = default;
  virtual void Clear() = 0;
  virtual void SetText(std::string text, long format) = 0;
  // "" when the clipboard holds nothing in that format.
  virtual std::string GetText(long format) = 0;
  virtual bool GetFormat(long format) = 0;
};

// The store in use; SetClipboardStore(nullptr) puts back the process's own.
// Returns the store that was in use before (null for the process's own).
ClipboardStore& CurrentClipboardStore();
ClipboardStore* SetClipboardStore(ClipboardStore* store);

// The clipboard, in the store in use. GetText is "" when it holds no text.
class Clipboard {
 public:
  static void Clear();
  static void SetText(std::string text, long format = vbCFText);
  static std::string GetText(long format = vbCFText);
  static bool GetFormat(long format);
};

}  // namespace platform::ui
