#pragma once
// What the table manager and the table commands need from the interpreter
// that runs them. The Vmac engine implements it (VmacCommands.h); the engine
// itself reads the input and runs the directives.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::tables {

class Host {
 public:
  virtual ~Host() = default;

  // There is no "expand" here on purpose: the engine substitutes each
  // statement once before the table manager sees it, and a value the table
  // manager reads (a record, a line) is text, never substituted again.
  virtual void SetVariable(std::string_view name, std::string_view value) = 0;
  // A message of the running command: 0 a line of output, 1 a warning, 2 an error.
  virtual void Emit(int severity, std::string_view text) = 0;
  // The current workspace folder (a Linux path).
  virtual std::filesystem::path CurrentWorkspace() = 0;
  // The Linux path of a file or folder as the user wrote it: a Windows-form
  // path, or a name relative to the current workspace.
  virtual std::filesystem::path NativePath(std::string_view path);
};

}  // namespace platform::tables
