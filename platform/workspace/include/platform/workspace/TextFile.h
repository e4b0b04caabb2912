#pragma once
// The one reader of the text files of a workspace: the programs' one reader
// of text files (files::ReadTextFile, platform/files/WholeFile.h), its
// failure given as a WorkspaceError.

#include <filesystem>

#include "platform/files/WholeFile.h"

namespace platform::workspace {

// A text file's content, read whole, without the UTF-8 byte-order mark at
// its start; the text lives as long as the object.
using files::kByteOrderMark;
using files::TextFileContent;
// Why the one opening rule of readers refuses a file (files::OpeningRuleReason).
using files::OpeningRuleReason;

// Reads a text file whole: every text file the workspace and the interpreter
// read (tables, image heads, coverage settings, projections, data files,
// scripts, [read]) comes through here, so a UTF-8 byte-order mark at its
// start, as editors save one, is passed over by all alike. The files that grow
// with the data (geometry, grids, TINs, the table manager's tables) are read
// in pieces through FileSource (TableFile.h), which passes the mark over the
// same way and fails with the same "Cannot read <path>". WorkspaceError ("Cannot read <path>", as files::ReadTextFile says
// it) when it cannot be read.
TextFileContent ReadTextFile(const std::filesystem::path& file);

}  // namespace platform::workspace
