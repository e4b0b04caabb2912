/*
 * Reads a text file and turns the files library's read failures into workspace errors.
 */
#include "platform/workspace/TextFile.h"

#include "platform/workspace/WorkspaceError.h"

namespace platform::workspace {

TextFileContent ReadTextFile(const std::filesystem::path& file) {
  try {
    return files::ReadTextFile(file);
  } catch (const files::FileReadError& e) {
    // The read error's message is kept. Exceptions of other types pass through unchanged.
    throw WorkspaceError(e.what());
  }
}

}  // namespace platform::workspace
