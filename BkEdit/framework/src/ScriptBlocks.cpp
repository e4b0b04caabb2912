#include "bkedit/framework/ScriptBlocks.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/RunMessages.h"
#include "bkedit/framework/Runners.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/frmFileExists.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/ui/Ui.h"
#include "platform/files/WholeFile.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/WriteDoor.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::files::IOMode;
using platform::files::TextStream;

namespace {

int16_t keptSaveOperation = kSaveAppend;

std::string BeginLine(const std::string& title) { return "/* Begin: " + title; }
std::string EndLine(const std::string& title) { return "/* End: " + title; }
// Header lines 2 and 3 are part of the format: reader and writer share them.
std::string HeaderLine2(const std::string& title) {
  return "/* " + GetString(texts::kBATScriptCreatedWithBenchkit) + " " + GetString(texts::kForToolLabel) + " " + title;
}
std::string HeaderLine3() { return "/* " + GetString(texts::kEditingThisFileMayMake); }

bool IsPrecisionLine(const std::string& line) { return platform::rt::Trim(line).rfind("Precision", 0) == 0; }

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The start of every row line of a tables block: "WORKSPACE ", the command
// word and a blank, or a lone blank when the command word is empty.
std::string RowPrefix(const std::string& commandWord, bool workspaceMode) {
  if (workspaceMode) return "WORKSPACE ";
  return commandWord.empty() ? " " : commandWord + " ";
}

// The row prefix of a block, taken from its first row line.
std::string RowPrefixOf(const std::string& rowLine, bool workspaceMode) {
  if (workspaceMode) return "WORKSPACE ";
  if (rowLine.empty() || rowLine[0] == ' ') return " ";
  size_t blank = rowLine.find(' ');
  return blank == std::string::npos ? rowLine + " " : rowLine.substr(0, blank + 1);
}

// A script part as its line. The reader drops a line's leading blanks, so
// they are not written; a part that would read as a row line or the end line
// gets one leading blank, which the reader drops again.
std::string ScriptPartLine(const std::string& part, const std::string& rowPrefix, const std::string& endLine) {
  std::string line = platform::rt::LTrim(part);
  if (rowPrefix != " " && (StartsWith(line, rowPrefix) || line == endLine)) line.insert(0, " ");
  return line;
}

std::vector<std::string> SplitParts(const std::string& script) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t semi = script.find(';', start);
    parts.push_back(script.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return parts;
}

void Inform(const std::string& text, const std::string& title, int icon) {
  ui::MsgBox(text, icon + ui::vbMsgBoxSetForeground, title);
}

// The block file is written through the workspace's door of a text file:
// never a dataset, a file inside one or in an info folder, nor a read-only
// file or folder (error 70, its description the door's reason); 76 without
// the folder. Overwriting replaces the file whole, and appending writes the
// old text and the block as a new whole file, so that a failed write leaves
// the old file as it was.
void WriteBlockFile(const std::string& path, const std::string& block, bool append) {
  namespace fs = std::filesystem;
  const fs::path file = platform::files::ToNative(path);
  std::error_code error;
  if (!fs::exists(file, error) && !fs::is_directory(file.parent_path(), error))
    platform::rt::Raise(platform::rt::kPathNotFound);
  try {
    const auto door = platform::workspace::WriteDoor::TextFile(file, path, true);
    std::string text = append && fs::exists(file, error) ? platform::files::ReadWholeFile(file) : std::string();  // bytes: copy
    door.WriteText(text + block);
  } catch (const platform::rt::Error& e) {
    throw platform::rt::RuntimeError(platform::rt::kPermissionDenied, e.what());
  }
}

}  // namespace

int16_t KeptSaveOperation() { return keptSaveOperation; }
void SetKeptSaveOperation(int16_t operation) { keptSaveOperation = operation; }

void SaveToScript(const std::string& path, const std::string& commandWord, const std::string& title,
                  const TextList& rows, const std::optional<TextList>& scripts, bool tablesMode, bool workspaceMode,
                  const std::optional<TextList>& relates) {
  if (rows.empty() || (tablesMode && !scripts)) {
    ui::Screen().SetMousePointer(ui::vbDefault);
    return;
  }
  const bool existed = FileExists(path);
  if (existed) {
    ui::FormRef<frmFileExists> ask;
    // Texts 25111 and 25112 may be missing from the string service.
    ask->OptAppend.SetCaption(GetString(texts::kAppendToHead) + path);
    ask->optOverWrite.SetCaption(GetString(texts::kOverwriteHead) + path);
    ask->Show(ui::vbModal);
    if (ui::Forms::IsLoaded<frmFileExists>()) {
      keptSaveOperation = ask->SaveOperation();
      ui::Unload(*ask);
    } else {
      keptSaveOperation = frmFileExists::LastSaveOperation();
    }
  }
  if (keptSaveOperation == kSaveCancel) {
    Inform(GetString(texts::kNothingWasSaved), title, ui::vbInformation);
    keptSaveOperation = kSaveOverwrite;
    return;
  }
  size_t last = path.rfind('\\');
  if (last != std::string::npos) {
    std::string folder = path.substr(0, last + 1);
    if (IsReadOnlyFile(folder)) {
      Inform(GetString(texts::kReadOnlyFolder) + folder.substr(0, folder.size() - 1) + ".", title, ui::vbExclamation);
      return;
    }
  }

  const std::string command = platform::rt::UCase(commandWord);
  const std::string prefix = RowPrefix(command, workspaceMode);
  const std::string endLine = EndLine(title);
  std::string block;
  auto line = [&block](const std::string& text) { block += text + "\r\n"; };
  if (relates) {
    line("/* Relates Begin");
    for (const std::string& relate : *relates) line(relate);
    line("/* Relates End");
  }
  line(BeginLine(title));
  line(HeaderLine2(title));
  line(HeaderLine3());
  line(" " + GetPrecisionClause());
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!tablesMode) {
      line(command + " " + rows[i]);
      continue;
    }
    if (workspaceMode) {
      line("WORKSPACE " + rows[i]);
      line("TABLES");
    } else {
      line(command + " " + rows[i]);
    }
    const std::string script = i < scripts->size() ? (*scripts)[i] : std::string();
    for (const std::string& part : SplitParts(script))
      if (!part.empty()) line(ScriptPartLine(part, prefix, endLine));
  }
  line(endLine);
  WriteBlockFile(path, block, keptSaveOperation == kSaveAppend);

  const bool appended = existed && keptSaveOperation == kSaveAppend;
  Inform(GetString(appended ? texts::kBatchContentsWereAppendedToLabel : texts::kBatchFileWasSavedToLabel) + "\r\n" +
             path + GetString(texts::kPrjSavedEnd),
         title, ui::vbInformation);
}

void SaveToScript(const ScriptBlock& block) {
  SaveToScript(block.file, block.toolname, block.title, block.arguments, block.followUps, block.tablesMode,
               block.workspaceMode, block.relates);
}

void LoadSavedScript(const std::string& path, const std::string& title, TextList& rows,
                     std::optional<TextList>& scripts, bool tablesMode, bool workspaceMode) {
  // Text 23705 may be missing from the string service.
  const std::string warningTitle = GetString(texts::kFileError);
  if (!FileExists(path)) {
    Inform(path + GetString(texts::kDoesNotExist), warningTitle, ui::vbExclamation);
    return;
  }
  if (tablesMode && !scripts) scripts.emplace();
  const std::string begin = BeginLine(title);
  const std::string endLine = EndLine(title);
  const std::string header2 = HeaderLine2(title);
  const std::string header3 = HeaderLine3();

  TextStream file = TextStream::Open(path, IOMode::ForReading);
  while (!file.AtEndOfStream()) {
    if (file.ReadLine() != begin) continue;
    if (file.AtEndOfStream() || file.ReadLine() != header2 || file.AtEndOfStream() ||
        file.ReadLine() != header3) {
      file.Close();
      ShowFileReadError();
      return;
    }
    if (!tablesMode) {
      while (!file.AtEndOfStream()) {
        std::string line = file.ReadLine();
        if (line == endLine) break;
        if (!IsPrecisionLine(line)) rows.push_back(line);
      }
      continue;
    }

    // Tables modes: a row line starts with the block's row prefix (taken from
    // its first row); every other line up to the next row or the end line is
    // a part of the row's script. Precision lines count only before the rows.
    std::string prefix;
    std::optional<std::string> pending;
    bool ended = false;
    while (!ended) {
      std::string line;
      if (pending) {
        line = std::move(*pending);
        pending.reset();
      } else if (file.AtEndOfStream()) {
        break;  // no end line: the rows read so far stand
      } else {
        line = file.ReadLine();
      }
      if (line == endLine) break;
      if (prefix.empty() && IsPrecisionLine(line)) continue;
      if (prefix.empty()) prefix = RowPrefixOf(line, workspaceMode);
      rows.push_back(line);
      if (workspaceMode) {
        if (file.AtEndOfStream()) {
          file.Close();
          ShowFileReadError();
          scripts.reset();
          return;
        }
        file.ReadLine();  // "TABLES"
      }
      std::string script;
      while (true) {
        if (file.AtEndOfStream()) {
          ended = true;
          break;
        }
        std::string next = file.ReadLine();
        if (next == endLine) {
          ended = true;
          break;
        }
        if (StartsWith(next, prefix)) {
          pending = std::move(next);
          break;
        }
        script += platform::rt::LTrim(next) + ";";
      }
      scripts->push_back(script);
    }
  }
  file.Close();
}

TextList LoadSavedScript(const std::string& path, const std::string& title) {
  TextList rows;
  std::optional<TextList> scripts;
  LoadSavedScript(path, title, rows, scripts, false, false);
  return rows;
}

std::string BrowseForFile(bool save, ScriptFileKind kind) {
  ui::Screen().SetMousePointer(ui::vbHourglass);
  try {
    ui::FormRef<frmOutInfo> info;
    RestoreFormPosition(*info);
    SetWindowTopmost(info->hWnd(), -1);
    ui::CommonDialog& dialog = info->cdlVmacBrowse;
    switch (kind) {
      case ScriptFileKind::Script:
        dialog.Filter = GetString(texts::kAllFiles) + "|*.*|" + GetString(texts::kVmacFilesVmac) + "|*.vmac|";
        dialog.DefaultExt = "vmac";
        break;
      case ScriptFileKind::BatchFile:
        dialog.Filter = GetString(texts::kAllFiles) + "|*.*|Bat files|*.bat|";
        dialog.DefaultExt = "bat";
        break;
      case ScriptFileKind::Geodatabase:
        dialog.Filter = GetString(texts::kAllFiles) + "|*.*|Geo databases|*.mdb|";
        dialog.DefaultExt = "mdb";
        break;
      case ScriptFileKind::Projection:
        dialog.Filter = GetString(texts::kAllFiles) + "|*.*|" + GetString(texts::kProjectionFilesPrj) + "|*.prj|";
        dialog.DefaultExt = "prj";
        break;
      default:
        dialog.Filter.clear();
        dialog.DefaultExt.clear();
        break;
    }
    dialog.FilterIndex = 2;
    dialog.CancelError = true;
    ui::Screen().SetMousePointer(ui::vbDefault);
    std::string chosen;
    if (save) {
      dialog.InitDir = GetOutputPath();
      dialog.Flags = 32772;
      dialog.ShowSave();
      chosen = dialog.FileName();
      if (!chosen.empty()) {
        std::string folder = GetParentPath(chosen);
        SaveOutputPath(folder);
      }
    } else {
      dialog.Flags = 4100;
      dialog.InitDir = GetInputPath();
      dialog.ShowOpen();
      chosen = dialog.FileName();
      if (!chosen.empty()) {
        std::string folder = GetParentPath(chosen);
        SaveInputPath(folder);
      }
    }
    dialog.SetFileName("");
    return chosen;
  } catch (const platform::rt::RuntimeError&) {  // default: refused by a control
    ui::Screen().SetMousePointer(ui::vbDefault);
    return {};
  }
}

}  // namespace bkedit
