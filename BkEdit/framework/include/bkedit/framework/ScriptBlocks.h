#pragma once
// Saved script blocks: a tool's rows written as a block of a Vmac script file
// and read back into its grid, and the file dialog of the tool forms.
//
// A block:
//   [/* Relates Begin, the relate lines, /* Relates End]
//   /* Begin: <title>
//   /* <23601> <23602> <title>
//   /* <23603>
//    <precision line>
//   the rows
//   /* End: <title>
// Rows: plain "<COMMAND> <arguments>"; tables mode adds the row's script, one
// non-empty ";"-part per line; tables with workspace mode writes
// "WORKSPACE <arguments>", "TABLES" and the script parts instead.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bkedit/framework/BatchToolFormServices.h"

namespace bkedit {

// Writes a block to the file (asking append/overwrite when it exists) and
// reports the result in a box. Nothing is written without rows, in tables mode
// without scripts, on Cancel, or into a read-only folder.
void SaveToScript(const std::string& path, const std::string& commandWord, const std::string& title,
                  const TextList& rows, const std::optional<TextList>& scripts, bool tablesMode,
                  bool workspaceMode = false, const std::optional<TextList>& relates = std::nullopt);
// The same for the batch tool form's block.
void SaveToScript(const ScriptBlock& block);

// Appends the rows (and in the tables modes the scripts, each part followed by
// ";") of every block of the title in the file. A missing file or a damaged
// block is reported in a box; what was read stays. A block cut short in the
// tables modes sets the scripts to none.
void LoadSavedScript(const std::string& path, const std::string& title, TextList& rows,
                     std::optional<TextList>& scripts, bool tablesMode, bool workspaceMode);
// Plain mode: the row lines of the title's blocks.
TextList LoadSavedScript(const std::string& path, const std::string& title);

// The save operation the last save kept (0 append, 1 overwrite).
int16_t KeptSaveOperation();
void SetKeptSaveOperation(int16_t operation);

// The file dialog of the tool forms, offering the kind's files (Codes.h). The
// chosen path, or "" when the user cancelled or the dialog failed. Remembers
// the chosen folder as the output (save) or input (open) folder.
std::string BrowseForFile(bool save, ScriptFileKind kind);

}  // namespace bkedit
