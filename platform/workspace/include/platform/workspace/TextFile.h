#pragma once
// The one reader of the text files of a workspace.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files/WholeFile.h"

namespace platform::workspace {

// The UTF-8 byte-order mark an editor may save at the start of a text file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A text file's content, read whole, without the byte-order mark at its
// start; the text lives as long as the object.
class TextFileContent {
 public:
  explicit TextFileContent(files::WholeFile whole);
  std::string_view Text() const { return text_; }
  operator std::string() const { return std::string(text_); }

 private:
  files::WholeFile whole_;
  std::string_view text_;
};

// Reads a text file whole: every text file the workspace and the interpreter
// read (tables, geometry, grids, TINs, image heads, coverage settings,
// projections, data files, scripts, [read]) comes through here, so a UTF-8
// byte-order mark at its start, as editors save one, is passed over by all
// alike. WorkspaceError when it cannot be read.
TextFileContent ReadTextFile(const std::filesystem::path& file);

}  // namespace platform::workspace
