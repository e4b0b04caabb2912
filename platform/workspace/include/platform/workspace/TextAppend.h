#pragma once
// A text file written line by line: the table manager's listing file, a file
// the interpreter opens for writing ([open ... -write|-append]).

#include <string_view>

#include "platform/rt/Fd.h"
#include "platform/workspace/WriteDoor.h"

namespace platform::workspace {

// Opened once, through its door (WriteDoor::TextFile: never a dataset nor a
// file in one or in an info folder, nothing read-only), and written only
// there: each line goes to the file then opened, and only while the file's
// name still gives that file; a line after the file was deleted or replaced
// under its name is refused, so no line goes where the door did not let it.
class TextAppend {
 public:
  // `fresh`: the file starts empty; else lines are added after what it
  // holds. A file of several names (hard links) is replaced whole first, by
  // a copy of what it holds (or an empty file): its other names keep their
  // bytes, as with every other writer. WorkspaceError "Cannot write
  // <shown>: <why>".
  TextAppend(WriteDoor door, bool fresh);
  ~TextAppend();
  TextAppend(const TextAppend&) = delete;
  TextAppend& operator=(const TextAppend&) = delete;

  // Writes the text and CR LF. WorkspaceError "Cannot write <shown>: <why>".
  void Line(std::string_view text);
  const std::string& Shown() const { return door_.Shown(); }

 private:
  WriteDoor door_;
  platform::rt::Fd fd_;
};

}  // namespace platform::workspace
